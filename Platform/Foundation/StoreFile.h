#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A file that one of the platform's stores (the settings, the keychain) keeps
// its contents in, and the data directory those files live in.
//
// Writes are atomic: the new contents go to a temporary file beside the old
// one, are flushed to the disk, and are then renamed over it, so a crash or a
// full disk leaves either the old or the new contents, never a mix. A file
// that cannot be read back is never deleted: it is moved aside to
// "<name>.damaged-<UTC time>" with one line on stderr, and the store starts
// empty. No message ever includes the file's contents.
namespace kit {

class StoreFile {
public:
    // $ZOMARVIK_DATA_DIR when set, else $XDG_DATA_HOME/zomarvik, else
    // ~/.local/share/zomarvik.
    static std::filesystem::path dataDirectory();

    // `label` names the store in messages ("settings", "keychain");
    // `permissions` are those of the file and of each new temporary file.
    StoreFile(std::filesystem::path path, std::string label, std::filesystem::perms permissions);

    const std::filesystem::path& path() const { return path_; }

    // The whole file; nothing when there is no file yet. A file that exists
    // but cannot be read is moved aside and gives nothing too.
    std::optional<std::string> load() const;

    // Replaces the file's contents atomically, creating its directory when
    // missing. On failure the old file is untouched and `error` says why.
    bool write(std::string_view bytes, std::string* error = nullptr) const;

    // Moves a file that could not be understood out of the way (see above);
    // `reason` is a short description of the fault, never the contents.
    void moveAside(std::string_view reason) const;

private:
    std::filesystem::path path_;
    std::string label_;
    std::filesystem::perms permissions_;
};

}
