#pragma once

#include <filesystem>

// The shared settings store and keychain of one test, in files of a
// directory the test owns (settings.plist and keychain.plist): while this
// object lives, UserDefaults::standardUserDefaults() and Keychain::shared()
// read and write there, and never the user's data directory. When it goes, both
// are pointed at empty files of a directory that lasts as long as the test
// program, so nothing a test stored reaches the next and nothing is written
// into the test's directory after it was removed. Create it after the
// directory and the test environment:
//
//   kit::TemporaryDirectory temporary;
//   kit::TemporaryStores stores{temporary.path()};
namespace kit {

class TemporaryStores {
public:
    explicit TemporaryStores(const std::filesystem::path& directory);
    ~TemporaryStores();
    TemporaryStores(const TemporaryStores&) = delete;
    TemporaryStores& operator=(const TemporaryStores&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    std::filesystem::path settingsFile() const;
    std::filesystem::path keychainFile() const;

private:
    std::filesystem::path directory_;
};

}
