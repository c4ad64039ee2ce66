/*
 * Runs one SQL query on a new read-only connection to the service's database and gives the first
 * column of the first row as an integer.
 */
#include "Journeys/ServiceRecords.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

// The service writes while the journey reads.
constexpr int kBusyMilliseconds = 5000;

}

std::optional<std::int64_t> ServiceRecords::integer(const std::string& sql, const std::vector<std::string>& texts) const
{
    try {
        SQLite::Database connection(database_.string(), SQLite::OPEN_READONLY, kBusyMilliseconds);
        SQLite::Statement query(connection, sql);
        // Each text binds, in order, to the placeholders numbered from 1.
        for (std::size_t index = 0; index < texts.size(); ++index)
            query.bind(int(index) + 1, texts[index]);
        if (!query.executeStep() || query.getColumn(0).isNull())
            return std::nullopt;
        return query.getColumn(0).getInt64();
    } catch (const SQLite::Exception&) {
        return std::nullopt;
    }
}
