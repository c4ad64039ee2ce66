/*
 * Keeps a store's contents in one file. load reads the whole file with POSIX calls and hands any
 * file that exists but cannot be read to moveAside, which renames it beside itself under a UTC
 * time stamp and reports on stderr. write puts the new bytes in a mkostemp file in the same
 * directory, sets its mode, writes, fsyncs and closes it, then renames it over the target and
 * syncs the directory. Only that rename touches the target, so any earlier failure just unlinks
 * the temporary file. dataDirectory chooses the folder from environment variables, falling back to
 * the home directory.
 */
#include "Foundation/StoreFile.h"

#include "Foundation/Clock.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kit {

namespace {

// A store file is a few kilobytes; anything far larger is not one of ours and
// is moved aside rather than read into memory.
constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
constexpr const char* kDataFolderName = "zomarvik";

// An unset variable and an empty one both give an empty string, and callers treat both as absent.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Falls back from $HOME to the password entry of the real user id, then to the working directory,
// so some path is always returned.
std::filesystem::path homeDirectory()
{
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

std::string systemError(int error)
{
    return std::strerror(error);
}

// Loops because write may take only part of the bytes; EINTR retries the same call, and any other
// error or a zero count stops with false.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; a failure here only weakens that promise.
void syncDirectory(const std::filesystem::path& directory)
{
    // O_DIRECTORY makes opening anything but a directory fail, and any open failure just skips the
    // sync.
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

std::string utcTimeStamp()
{
    // Treats Clock::now() as seconds since the epoch, drops the fraction and formats it in UTC as
    // yyyymmddThhmmssZ, 16 characters, well inside the 32-byte buffer.
    auto seconds = static_cast<std::time_t>(std::floor(Clock::now()));
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

}

std::filesystem::path StoreFile::dataDirectory()
{
    // An explicit directory is used exactly as given; only the XDG and home fallbacks append the
    // folder name.
    if (std::string explicitDirectory = environment("ZOMARVIK_DATA_DIR"); !explicitDirectory.empty())
        return explicitDirectory;
    if (std::string dataHome = environment("XDG_DATA_HOME"); !dataHome.empty())
        return std::filesystem::path(dataHome) / kDataFolderName;
    return homeDirectory() / ".local" / "share" / kDataFolderName;
}

StoreFile::StoreFile(std::filesystem::path path, std::string label, std::filesystem::perms permissions)
    : path_(std::move(path))
    , label_(std::move(label))
    , permissions_(permissions)
{
}

std::optional<std::string> StoreFile::load() const
{
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is the normal first-run case and moves nothing; any other open failure,
        // permission denied for instance, moves the path aside.
        if (errno != ENOENT)
            moveAside(systemError(errno));
        return std::nullopt;
    }
    std::string contents;
    // The file is read in 64 KiB chunks, so at most one chunk beyond kMaxFileBytes is ever held.
    char buffer[64 * 1024];
    std::string failure;
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            failure = systemError(errno);
            break;
        }
        if (count == 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(count));
        // The test comes after appending and is strictly greater, so a file of exactly
        // kMaxFileBytes still loads and one byte more fails.
        if (contents.size() > kMaxFileBytes) {
            failure = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
            break;
        }
    }
    ::close(fd);
    // The descriptor is already closed when moveAside renames the file.
    if (!failure.empty()) {
        moveAside(failure);
        return std::nullopt;
    }
    return contents;
}

bool StoreFile::write(std::string_view bytes, std::string* error) const
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };

    // A bare file name has no parent path, so its directory is the working directory.
    std::filesystem::path directory = path_.has_parent_path() ? path_.parent_path() : ".";
    std::error_code directoryError;
    // create_directories succeeds when the directory already exists, so only a real failure stops
    // the write.
    std::filesystem::create_directories(directory, directoryError);
    if (directoryError)
        return fail("cannot create " + directory.string() + ": " + directoryError.message());

    // The temporary file sits beside the target so the final rename stays on one filesystem;
    // mkostemp replaces the six X's in place, hence the writable NUL-terminated copy.
    std::string pattern = path_.string() + ".tmp-XXXXXX";
    std::vector<char> temporaryName(pattern.begin(), pattern.end());
    temporaryName.push_back('\0');
    int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (fd < 0)
        return fail("cannot create a temporary file: " + systemError(errno));
    std::filesystem::path temporary(temporaryName.data());

    std::string failure;
    // The chain stops at the first failing step; fchmod on the descriptor sets the exact bits
    // before any contents are written.
    if (::fchmod(fd, static_cast<mode_t>(permissions_)) != 0)
        failure = "cannot set permissions: " + systemError(errno);
    else if (!writeAll(fd, bytes))
        failure = "cannot write: " + systemError(errno);
    else if (::fsync(fd) != 0)
        failure = "cannot flush: " + systemError(errno);
    // close is always attempted, but its error is kept only when nothing failed before it, so the
    // first error is the one reported.
    if (::close(fd) != 0 && failure.empty())
        failure = "cannot close: " + systemError(errno);
    // The rename runs only after a clean flush and close, and replaces the target in one step.
    if (failure.empty() && ::rename(temporary.c_str(), path_.c_str()) != 0)
        failure = "cannot replace the file: " + systemError(errno);
    if (!failure.empty()) {
        ::unlink(temporary.c_str());
        return fail(failure);
    }
    // Reached only after a successful rename.
    syncDirectory(directory);
    return true;
}

void StoreFile::moveAside(std::string_view reason) const
{
    std::string base = path_.string() + ".damaged-" + utcTimeStamp();
    std::filesystem::path aside = base;
    // Several failures within one second get -2, -3 and so on appended, so an earlier damaged copy
    // is never overwritten.
    for (int attempt = 2; std::filesystem::exists(aside); ++attempt)
        aside = base + "-" + std::to_string(attempt);

    std::cerr << "zomarvik: the " << label_ << " file " << path_.string() << " could not be read (" << reason << "); ";
    // If the rename fails, the unreadable file stays where it was, and load still returns nothing.
    if (::rename(path_.c_str(), aside.c_str()) == 0)
        std::cerr << "moved it to " << aside.string() << " and started empty\n";
    else
        std::cerr << "could not move it aside (" << systemError(errno) << ") and started empty\n";
}

}
