#pragma once

#include "Foundation/StoreFile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The platform's keychain: secret texts by (service, account), such as the
// login token. It lives in its own file, keychain.plist in the data directory,
// apart from the settings, readable and writable by the owner only (mode
// 0600). Each change is written at once and atomically; a write that failed
// is tried again by the next change or by synchronize(). A damaged file is
// moved aside and the keychain starts empty.
//
// Secrets never leave this class except through password(): the class has no
// printing, and its messages name the file, never an item.
//
// Every method is safe to call from any thread.
namespace kit {

class Keychain {
public:
    static constexpr const char* kFileName = "keychain.plist";

    // The shared keychain over StoreFile::dataDirectory()/keychain.plist,
    // created on first use.
    static Keychain& shared();

    // For tests: points the shared keychain at `file` and reloads it from
    // there; the default file is never touched when called before first use.
    static void resetShared(const std::filesystem::path& file);

    static std::shared_ptr<Keychain> create(const std::filesystem::path& file);

    Keychain(const Keychain&) = delete;
    Keychain& operator=(const Keychain&) = delete;

    // The text kept for (service, account), or nothing.
    std::optional<std::string> password(const std::string& service, const std::string& account) const;
    void setPassword(const std::string& password, const std::string& service, const std::string& account);
    void removePassword(const std::string& service, const std::string& account);

    // Writes the items again if the last write failed. False while it fails.
    bool synchronize();

    std::filesystem::path filePath() const;

private:
    struct Token {};

public:
    Keychain(Token, const std::filesystem::path& file);

private:
    void reopen(const std::filesystem::path& file);
    void loadLocked();
    bool saveLocked();

    mutable std::mutex mutex_;
    StoreFile file_;
    // service → account → text
    std::map<std::string, std::map<std::string, std::string>> items_;
    bool dirty_ = false;
};

}
