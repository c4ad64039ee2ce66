/*
 * Reads and writes the settings table by key through PreparedStatement. integer() builds on
 * text(), and set() only updates rows that already exist, so it never adds a key.
 */
#include "store/Settings.h"

#include "store/PreparedStatement.h"

#include <charconv>
#include <stdexcept>

namespace service {

std::string Settings::text(SQLite::Database& connection, const std::string& key)
{
    PreparedStatement query(connection, "SELECT value FROM settings WHERE key = ?");
    query->bind(1, key);
    // A missing row and a stored empty value both come back as the empty string.
    return query->executeStep() ? query->getColumn(0).getString() : std::string();
}

std::int64_t Settings::integer(SQLite::Database& connection, const std::string& key, std::int64_t fallback)
{
    auto value = text(connection, key);
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // For example, "12abc" parses 12 but stops before 'a', so the fallback is returned; an empty
    // value also gives the fallback.
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        return fallback;
    return number;
}

void Settings::set(SQLite::Database& connection, const std::string& key, const std::string& value)
{
    PreparedStatement update(connection, "UPDATE settings SET value = ? WHERE key = ?");
    update->bind(1, value);
    update->bind(2, key);
    // exec() returns the number of rows changed, so zero means no row has this key.
    if (update->exec() == 0)
        throw std::invalid_argument("no setting named " + key);
}

}
