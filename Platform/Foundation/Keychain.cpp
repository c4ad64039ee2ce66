/*
 * Keeps secret texts in memory by service and account, loads them from an owner-only property-list
 * file, and writes the whole set back after each change. The dirty_ flag marks a change not yet on
 * disk: setPassword and removePassword set it and save at once, and a failed save leaves it set,
 * so synchronize() or the next change tries again. One mutex guards the file, the items and the
 * flag, and the methods named Locked expect it to be held. The shared instance is created on first
 * use and can be pointed elsewhere for tests.
 */
#include "Foundation/Keychain.h"

#include "Foundation/PropertyList.h"
#include "Foundation/Value.h"

#include <iostream>

namespace kit {

namespace {

constexpr auto kKeychainFilePermissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

StoreFile keychainFile(const std::filesystem::path& path)
{
    return StoreFile(path, "keychain", kKeychainFilePermissions);
}

struct SharedKeychain {
    std::mutex mutex;
    std::shared_ptr<Keychain> keychain;
};

SharedKeychain& sharedKeychain()
{
    static SharedKeychain shared;
    return shared;
}

// Items are kept as data, so that every byte of a secret comes back as given.
Value itemsValue(const std::map<std::string, std::map<std::string, std::string>>& items)
{
    Value services = Value::dictionary();
    for (const auto& [service, accounts] : items) {
        Value entries = Value::dictionary();
        for (const auto& [account, text] : accounts)
            entries.set(account, Value(Bytes(text.begin(), text.end())));
        services.set(service, std::move(entries));
    }
    return services;
}

}

Keychain& Keychain::shared()
{
    SharedKeychain& shared = sharedKeychain();
    std::lock_guard lock(shared.mutex);
    // Creation happens under the shared mutex, so racing first calls build a single keychain.
    if (!shared.keychain)
        shared.keychain = create(StoreFile::dataDirectory() / kFileName);
    return *shared.keychain;
}

void Keychain::resetShared(const std::filesystem::path& file)
{
    SharedKeychain& shared = sharedKeychain();
    std::lock_guard lock(shared.mutex);
    if (shared.keychain)
        shared.keychain->reopen(file);
    else
        shared.keychain = create(file);
}

std::shared_ptr<Keychain> Keychain::create(const std::filesystem::path& file)
{
    return std::make_shared<Keychain>(Token {}, file);
}

Keychain::Keychain(Token, const std::filesystem::path& file)
    : file_(keychainFile(file))
{
    std::lock_guard lock(mutex_);
    loadLocked();
}

void Keychain::reopen(const std::filesystem::path& file)
{
    std::lock_guard lock(mutex_);
    file_ = keychainFile(file);
    // Unsaved changes meant for the old file are discarded, not written to the new one.
    dirty_ = false;
    loadLocked();
}

void Keychain::loadLocked()
{
    items_.clear();
    std::optional<std::string> bytes = file_.load();
    // A missing or unreadable file leaves the keychain empty.
    if (!bytes)
        return;
    std::string error;
    std::optional<Value> services = PropertyList::decode(*bytes, &error);
    if (!services) {
        // An undecodable file is passed to moveAside with the decoder's error, and the keychain
        // stays empty.
        file_.moveAside(error);
        return;
    }
    for (const std::string& service : services->keys()) {
        Value accounts = (*services)[service];
        for (const std::string& account : accounts.keys()) {
            Value item = accounts[account];
            // Entries that are not data are skipped.
            if (item.isData()) {
                Bytes text = item.dataValue();
                items_[service][account] = std::string(text.begin(), text.end());
            }
        }
    }
}

std::optional<std::string> Keychain::password(const std::string& service, const std::string& account) const
{
    std::lock_guard lock(mutex_);
    auto accounts = items_.find(service);
    if (accounts == items_.end())
        return std::nullopt;
    auto item = accounts->second.find(account);
    if (item == accounts->second.end())
        return std::nullopt;
    return item->second;
}

void Keychain::setPassword(const std::string& password, const std::string& service, const std::string& account)
{
    std::lock_guard lock(mutex_);
    items_[service][account] = password;
    dirty_ = true;
    saveLocked();
}

void Keychain::removePassword(const std::string& service, const std::string& account)
{
    std::lock_guard lock(mutex_);
    auto accounts = items_.find(service);
    // Nothing is written when the item was not there. A service left with no accounts is erased,
    // so no empty dictionary is saved.
    if (accounts == items_.end() || accounts->second.erase(account) == 0)
        return;
    if (accounts->second.empty())
        items_.erase(accounts);
    dirty_ = true;
    saveLocked();
}

bool Keychain::synchronize()
{
    std::lock_guard lock(mutex_);
    return saveLocked();
}

bool Keychain::saveLocked()
{
    // A keychain with no unsaved change reports success without touching the file.
    if (!dirty_)
        return true;
    std::string error;
    if (!file_.write(PropertyList::encode(itemsValue(items_)), &error)) {
        std::cerr << "zomarvik: could not save the keychain to " << file_.path().string() << " (" << error << ")\n";
        return false;
    }
    dirty_ = false;
    return true;
}

std::filesystem::path Keychain::filePath() const
{
    std::lock_guard lock(mutex_);
    return file_.path();
}

}
