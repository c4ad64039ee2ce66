#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the service holds, read straight from its database file, read-only,
// for the figures its operator's commands do not print. Each read opens the
// file afresh, so it sees what the service wrote last, running or stopped.
class ServiceDatabase {
public:
    explicit ServiceDatabase(std::filesystem::path file);

    // The first column of the first row of `query`, its `?`s bound in turn
    // to `arguments`, as text; nothing when there is no row, the value is
    // NULL or the file cannot be read.
    std::optional<std::string> firstText(const std::string& query, const std::vector<std::string>& arguments) const;

private:
    std::filesystem::path file_;
};
