#pragma once

#include <filesystem>
#include <string>

// A fresh, empty directory under the system's temporary directory for one
// test (or benchmark) to keep its files in; it is removed, with whatever it
// holds, when the object goes. Throws std::filesystem::filesystem_error when
// the directory cannot be made.
namespace kit {

class TemporaryDirectory {
public:
    // `prefix` starts the directory's name, so that leftovers say whose they are.
    explicit TemporaryDirectory(const std::string& prefix = "zomarvik-test");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}
