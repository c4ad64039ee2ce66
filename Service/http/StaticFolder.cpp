/*
 * Reads a file under a root folder from a still-encoded URL path. namesOf() splits the path at "/"
 * before decoding, so a "%2F" decodes inside one name and is then refused. read() opens the root
 * and walks each directory by openat() relative to the previous descriptor with O_NOFOLLOW, so no
 * symbolic link along the path is followed. It accepts only a regular file within
 * kLargestFileBytes and reads it whole. Descriptor closes every handle it gives up, and any
 * failure yields nothing.
 */
#include "http/StaticFolder.h"

#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace service {

namespace {

constexpr int kHexBase = 16;
constexpr std::size_t kEscapeLength = 3;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// One segment percent-decoded; nothing when an escape is malformed.
std::optional<std::string> decodedSegment(std::string_view segment)
{
    std::string result;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            result.push_back(segment[i]);
            continue;
        }
        // Unlike query decoding, a truncated or non-hex escape refuses the whole path.
        if (i + kEscapeLength > segment.size())
            return std::nullopt;
        unsigned value = 0;
        const char* digits = segment.data() + i + 1;
        auto [end, error] = std::from_chars(digits, digits + 2, value, kHexBase);
        if (error != std::errc() || end != digits + 2)
            return std::nullopt;
        result.push_back(static_cast<char>(value));
        i += kEscapeLength - 1;
    }
    return result;
}

bool isSafeName(const std::string& name)
{
    // The three-character string keeps NUL among the refused characters; a plain literal would end
    // at the NUL.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::optional<std::vector<std::string>> namesOf(std::string_view encodedPath)
{
    std::vector<std::string> names;
    while (true) {
        // An empty path, a doubled slash or a trailing slash yields an empty segment, which
        // isSafeName() refuses.
        auto slash = encodedPath.find('/');
        auto name = decodedSegment(encodedPath.substr(0, slash));
        if (!name || !isSafeName(*name))
            return std::nullopt;
        names.push_back(std::move(*name));
        if (slash == std::string_view::npos)
            return names;
        encodedPath.remove_prefix(slash + 1);
    }
}

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) { }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) { }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        // Swapping hands the old descriptor to the source, which closes it when destroyed; in
        // read() the previous directory closes as the inner Descriptor goes out of scope.
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

std::optional<std::string> contentsOf(int descriptor, std::size_t size)
{
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        auto count = ::read(descriptor, bytes.data() + done, size - done);
        // A read of zero, as when the file shrinks after fstat(), or an error fails the whole read
        // rather than returning a short file.
        if (count <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(count);
    }
    return bytes;
}

}

StaticFolder::StaticFolder(std::filesystem::path root)
    : m_root(std::move(root))
{
}

std::optional<StaticFile> StaticFolder::read(std::string_view encodedPath) const
{
    auto names = namesOf(encodedPath);
    if (!names)
        return std::nullopt;
    Descriptor directory(::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.isOpen())
        return std::nullopt;
    // Every name but the last must open as a directory.
    for (std::size_t i = 0; i + 1 < names->size(); ++i) {
        Descriptor inner(::openat(directory.get(), (*names)[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!inner.isOpen())
            return std::nullopt;
        directory = std::move(inner);
    }
    // O_NONBLOCK keeps a FIFO placed in the folder from holding the request;
    // the type check below refuses it anyway.
    Descriptor file(::openat(directory.get(), names->back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::uintmax_t>(status.st_size) > kLargestFileBytes)
        return std::nullopt;
    auto bytes = contentsOf(file.get(), static_cast<std::size_t>(status.st_size));
    if (!bytes)
        return std::nullopt;
    StaticFile result;
    result.bytes = std::move(*bytes);
    result.modifiedSeconds = status.st_mtim.tv_sec;
    // This is the full modification time in nanoseconds since the epoch, not only the fraction of
    // a second.
    result.modifiedNanoseconds = status.st_mtim.tv_sec * kNanosecondsPerSecond + status.st_mtim.tv_nsec;
    return result;
}

}
