#pragma once

#include "Foundation/StoreFile.h"
#include "Foundation/Value.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

// The application's persistent key-value store, in the platform's style.
//
// It keeps property-list values with their kinds: an integer stays an
// integer, 12.0 a double, a bool a bool, data stays data, and dictionaries
// and lists keep what they nest. Storing nothing or JSON null removes the key
// (nulls nested in a dictionary or list are dropped, see PropertyList).
//
// The contents live in memory and in one binary property-list file. A change
// schedules one save on the main queue, so the changes of a loop turn are
// written together in the turn that follows; synchronize() writes at once,
// and the application calls it on entering the background and before it
// exits (Process::exit), and the store writes what is left when it is
// destroyed. Every write is atomic (StoreFile). A damaged file is moved aside
// with one line on stderr and the store starts empty: a bad file never
// crashes the application.
//
// Every method is safe to call from any thread.
namespace kit {

class UserDefaults : public std::enable_shared_from_this<UserDefaults> {
public:
    static constexpr const char* kFileName = "settings.plist";

    // The shared store, over StoreFile::dataDirectory()/settings.plist. It is
    // created on first use and lives for the whole run.
    static UserDefaults& standardUserDefaults();

    // For tests: points the shared store at `file`, dropping changes not yet
    // saved, and reloads it from there. References to the shared store stay
    // valid. Called before the first use, the default file is never touched.
    static void resetStandard(const std::filesystem::path& file);

    // A store over `file`, loaded from it at once.
    static std::shared_ptr<UserDefaults> create(const std::filesystem::path& file);

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The stored value, or nothing.
    Value objectForKey(const std::string& key) const;
    // Stores `value` under `key`; nothing or null removes the key.
    void setObject(const Value& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    void setInteger(long long value, const std::string& key);
    void setBool(bool value, const std::string& key);
    void setDouble(double value, const std::string& key);

    // Typed reads in the platform's style: numbers and numeric texts are
    // converted (Value's reads), anything else gives 0, false or "".
    long long integerForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    // A text as it is, a number as its digits, else "".
    std::string stringForKey(const std::string& key) const;
    // The bytes of data, else empty.
    Bytes dataForKey(const std::string& key) const;
    // The value when it is of that kind, else nothing.
    Value dictionaryForKey(const std::string& key) const;
    Value arrayForKey(const std::string& key) const;

    // Every key and value, as one dictionary.
    Value dictionaryRepresentation() const;

    // Writes unsaved changes now. False when the write failed; the changes
    // are then kept and written at the next chance.
    bool synchronize();

    std::filesystem::path filePath() const;

private:
    struct Token {};

public:
    UserDefaults(Token, const std::filesystem::path& file);

private:
    void reopen(const std::filesystem::path& file);
    void loadLocked();
    void store(const std::string& key, Value value);
    void scheduleSave();

    mutable std::mutex mutex_;
    StoreFile file_;
    Value contents_;
    bool dirty_ = false;
    bool savePending_ = false;
    bool lastSaveFailed_ = false;

    // Held across a whole save, so that saves reach the disk in the order in
    // which their contents were taken.
    std::mutex saveMutex_;
};

}
