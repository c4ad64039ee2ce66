#pragma once

// A folder on disk whose files the service hands out over GET: the demo
// pictures shipped with the seed and the service's own web pages. A request
// names a file by the path below the folder's address ("icons/a.png");
// that path is percent-decoded one segment at a time and refused whole when
// any segment is empty, "." or "..", or decodes to a slash, a backslash or
// a NUL byte. The file is then opened one component at a time below the
// folder without following symbolic links, so a link anywhere on the way
// (even one that points back inside) is refused, and only a regular file
// is read. A refusal reads nothing and says nothing about why: the caller
// answers 404 for every one.
//
// The folder is opened afresh for each request, so files may be replaced
// while the service runs. Safe to use from several threads.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace service {

struct StaticFile {
    std::string bytes;
    // Nanoseconds since 1970 of the last change, and the size: the file's validator.
    std::int64_t modifiedNanoseconds = 0;
    // Seconds since 1970, for Last-Modified.
    std::int64_t modifiedSeconds = 0;
};

class StaticFolder {
public:
    // Files larger than this are not served; the demo's are a few kilobytes.
    static constexpr std::uintmax_t kLargestFileBytes = 8 * 1024 * 1024;

    explicit StaticFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return m_root; }

    // The file `encodedPath` names below the folder, or nothing.
    std::optional<StaticFile> read(std::string_view encodedPath) const;

private:
    std::filesystem::path m_root;
};

}
