/*
 * Writes one row for each anonymous report and reads wall-click counts from the trigger-kept count
 * table. Each record call first prunes a few expired rows of its own table and then inserts, all
 * on the caller's connection inside its write.
 */
#include "store/AnonymousReports.h"

#include "store/PreparedStatement.h"

#include <array>
#include <cstddef>

namespace service {

namespace {

// By ReportTable.
constexpr std::array<const char*, 3> kPrunings {
    "DELETE FROM wall_clicks WHERE id IN "
    "(SELECT id FROM wall_clicks WHERE created_at < ? ORDER BY created_at LIMIT ?)",
    "DELETE FROM tracking_hits WHERE id IN "
    "(SELECT id FROM tracking_hits WHERE created_at < ? ORDER BY created_at LIMIT ?)",
    "DELETE FROM push_opens WHERE id IN "
    "(SELECT id FROM push_opens WHERE created_at < ? ORDER BY created_at LIMIT ?)",
};

// No user binds NULL to the column, so anonymous rows keep an empty user_id.
void bindUser(SQLite::Statement& statement, int index, std::optional<std::int64_t> userId)
{
    if (userId)
        statement.bind(index, *userId);
    else
        statement.bind(index);
}

}

std::int64_t AnonymousReports::recordWallClick(SQLite::Database& connection, std::optional<std::int64_t> userId,
    const std::string& name, std::int64_t now, std::int64_t keptSince)
{
    // Pruning comes before the insert, so the new row, stamped now and later than keptSince, is
    // never among the rows deleted.
    prune(connection, ReportTable::WallClicks, keptSince);
    PreparedStatement insert(connection, "INSERT INTO wall_clicks (user_id, name, created_at) VALUES (?, ?, ?)");
    bindUser(*insert, 1, userId);
    insert->bind(2, name);
    insert->bind(3, now);
    insert->exec();
    // Read after the insert, and the triggers have already counted it, so the total includes this
    // click.
    return wallClicks(connection, name);
}

void AnonymousReports::recordPushOpening(
    SQLite::Database& connection, const PushOpening& opening, std::int64_t now, std::int64_t keptSince)
{
    prune(connection, ReportTable::PushOpens, keptSince);
    PreparedStatement insert(
        connection, "INSERT INTO push_opens (user_id, act, num, operate, created_at) VALUES (?, ?, ?, ?, ?)");
    bindUser(*insert, 1, opening.userId);
    insert->bind(2, opening.act);
    insert->bind(3, opening.number);
    insert->bind(4, opening.operate);
    insert->bind(5, now);
    insert->exec();
}

std::int64_t AnonymousReports::wallClicks(SQLite::Database& connection, const std::string& name)
{
    PreparedStatement count(connection, "SELECT clicks FROM wall_click_counts WHERE name = ?");
    count->bind(1, name);
    // A name that has never been clicked has no count row and gives 0.
    return count->executeStep() ? count->getColumn(0).getInt64() : 0;
}

void AnonymousReports::prune(SQLite::Database& connection, ReportTable table, std::int64_t keptSince)
{
    // kPrunings is indexed by the enum's value, so its order must follow ReportTable; at() throws
    // for a value outside it.
    PreparedStatement prune(connection, kPrunings.at(static_cast<std::size_t>(table)));
    prune->bind(1, keptSince);
    // With 20 expired rows, 8 go with this report, 8 with the next and 4 with the one after,
    // oldest first.
    prune->bind(2, kMostPrunedPerReport);
    prune->exec();
}

}
