#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the service's database holds, read only, for the figures a journey
// checks that no operator command prints (the id of an order or a post, a
// reply stored). One query, one integer: the first column of the first row,
// nothing when there is no row or the database cannot be read. The service
// may be running; the read does not disturb it.
class ServiceRecords {
public:
    explicit ServiceRecords(std::filesystem::path database) : database_(std::move(database)) {}

    // `sql` with `?` for each of `texts`, bound in order.
    std::optional<std::int64_t> integer(const std::string& sql, const std::vector<std::string>& texts = {}) const;

private:
    std::filesystem::path database_;
};
