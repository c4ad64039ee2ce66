/*
 * Keeps a dictionary of property-list values in memory, guarded by mutex_, and mirrors it into one
 * settings file. Every setter goes through store(), which marks the contents dirty and, for the
 * first change since the last save, posts one synchronize() to the main queue. synchronize()
 * encodes under mutex_ but writes without it, and holds saveMutex_ throughout so saves land in
 * order. The shared instance lives in a function-local static with its own mutex, and reopen()
 * swaps its file in place.
 */
#include "Foundation/UserDefaults.h"

#include "Foundation/Dispatch.h"
#include "Foundation/PropertyList.h"

#include <iostream>

namespace kit {

namespace {

// Owner read and write only, passed to every StoreFile built here.
constexpr auto kSettingsFilePermissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

StoreFile settingsFile(const std::filesystem::path& path)
{
    return StoreFile(path, "settings", kSettingsFilePermissions);
}

struct StandardStore {
    std::mutex mutex;
    std::shared_ptr<UserDefaults> store;
};

StandardStore& standardStore()
{
    static StandardStore standard;
    return standard;
}

}

UserDefaults& UserDefaults::standardUserDefaults()
{
    StandardStore& standard = standardStore();
    std::lock_guard lock(standard.mutex);
    // Created lazily under the lock, so concurrent first calls build only one store.
    if (!standard.store)
        standard.store = create(StoreFile::dataDirectory() / kFileName);
    return *standard.store;
}

void UserDefaults::resetStandard(const std::filesystem::path& file)
{
    StandardStore& standard = standardStore();
    std::lock_guard lock(standard.mutex);
    // Reopening in place, instead of replacing the pointer, keeps earlier references to the shared
    // store valid.
    if (standard.store)
        standard.store->reopen(file);
    else
        standard.store = create(file);
}

std::shared_ptr<UserDefaults> UserDefaults::create(const std::filesystem::path& file)
{
    return std::make_shared<UserDefaults>(Token {}, file);
}

UserDefaults::UserDefaults(Token, const std::filesystem::path& file)
    : file_(settingsFile(file))
{
    std::lock_guard lock(mutex_);
    loadLocked();
}

UserDefaults::~UserDefaults()
{
    synchronize();
}

void UserDefaults::reopen(const std::filesystem::path& file)
{
    // saveMutex_ is taken before mutex_, the same order synchronize() uses, so a save in flight
    // finishes before the file changes and the two cannot deadlock.
    std::lock_guard saveLock(saveMutex_);
    std::lock_guard lock(mutex_);
    file_ = settingsFile(file);
    dirty_ = false;
    savePending_ = false;
    lastSaveFailed_ = false;
    loadLocked();
}

void UserDefaults::loadLocked()
{
    // Starts empty, so a missing file or a failed decode leaves an empty dictionary.
    contents_ = Value::dictionary();
    std::optional<std::string> bytes = file_.load();
    if (!bytes)
        return;
    std::string error;
    if (std::optional<Value> decoded = PropertyList::decode(*bytes, &error))
        contents_ = std::move(*decoded);
    else
        file_.moveAside(error);
}

Value UserDefaults::objectForKey(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    return contents_[key];
}

void UserDefaults::setObject(const Value& value, const std::string& key)
{
    store(key, PropertyList::withoutNulls(value));
}

void UserDefaults::removeObjectForKey(const std::string& key)
{
    store(key, Value());
}

void UserDefaults::setInteger(long long value, const std::string& key)
{
    store(key, Value(value));
}

void UserDefaults::setBool(bool value, const std::string& key)
{
    store(key, Value(value));
}

void UserDefaults::setDouble(double value, const std::string& key)
{
    store(key, Value(value));
}

void UserDefaults::store(const std::string& key, Value value)
{
    bool mustSchedule = false;
    {
        std::lock_guard lock(mutex_);
        // Removing a key that is absent changes nothing and schedules no save.
        if (value.isNothing() && !contents_.contains(key))
            return;
        if (value.isNothing())
            contents_.remove(key);
        else
            contents_.set(key, std::move(value));
        dirty_ = true;
        // Only the first change while savePending_ is false posts a save; synchronize() clears the
        // flag, so the next change after a save posts again.
        mustSchedule = !savePending_;
        savePending_ = true;
    }
    if (mustSchedule)
        scheduleSave();
}

void UserDefaults::scheduleSave()
{
    // The weak pointer lets the store be destroyed before the posted block runs; the destructor
    // then writes what is left.
    dispatch::main([weakSelf = weak_from_this()] {
        if (auto self = weakSelf.lock())
            self->synchronize();
    });
}

long long UserDefaults::integerForKey(const std::string& key) const
{
    return objectForKey(key).longLongValue();
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    return objectForKey(key).boolValue();
}

double UserDefaults::doubleForKey(const std::string& key) const
{
    return objectForKey(key).doubleValue();
}

std::string UserDefaults::stringForKey(const std::string& key) const
{
    Value value = objectForKey(key);
    // Numbers, bools included, become their description() text, so 3 gives "3" and true gives "1";
    // any other kind gives empty.
    if (value.isText())
        return value.stringValue();
    if (value.isNumber())
        return value.description();
    return "";
}

Bytes UserDefaults::dataForKey(const std::string& key) const
{
    return objectForKey(key).dataValue();
}

Value UserDefaults::dictionaryForKey(const std::string& key) const
{
    Value value = objectForKey(key);
    return value.isDictionary() ? value : Value();
}

Value UserDefaults::arrayForKey(const std::string& key) const
{
    Value value = objectForKey(key);
    return value.isList() ? value : Value();
}

Value UserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(mutex_);
    return contents_;
}

bool UserDefaults::synchronize()
{
    std::lock_guard saveLock(saveMutex_);
    std::string bytes;
    StoreFile file = settingsFile({});
    {
        std::lock_guard lock(mutex_);
        savePending_ = false;
        if (!dirty_)
            return true;
        bytes = PropertyList::encode(contents_);
        // The encoded bytes and the target are taken under mutex_, and the write then runs without
        // it, so setters and readers are not held up by disk I/O.
        file = file_;
        // Cleared before the write; a change made during the write sets it again and is saved
        // later.
        dirty_ = false;
    }

    std::string error;
    bool saved = file.write(bytes, &error);
    std::lock_guard lock(mutex_);
    if (!saved) {
        dirty_ = true;
        // Only the first failure in a row is logged; lastSaveFailed_ resets on the next success.
        if (!lastSaveFailed_)
            std::cerr << "zomarvik: could not save the settings to " << file.path().string() << " (" << error << ")\n";
    }
    lastSaveFailed_ = !saved;
    return saved;
}

std::filesystem::path UserDefaults::filePath() const
{
    std::lock_guard lock(mutex_);
    return file_.path();
}

}
