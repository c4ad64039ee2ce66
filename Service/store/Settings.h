#pragma once

// The operator's settings kept in the database (table settings): the beans
// offered for an invitation and a nickname, the refresh periods the client
// is told at login, the banner switch and the update offer. Operators change
// them with `marvik-service admin set-setting`.

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>

namespace service {

class Settings {
public:
    static std::string text(SQLite::Database& connection, const std::string& key);
    // The setting read as a whole number; `fallback` when missing or not a number.
    static std::int64_t integer(SQLite::Database& connection, const std::string& key, std::int64_t fallback);
    // Refuses keys that no setting has (std::invalid_argument).
    static void set(SQLite::Database& connection, const std::string& key, const std::string& value);
};

}
