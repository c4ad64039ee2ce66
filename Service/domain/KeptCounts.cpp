/*
 * Reads single counts kept in user_counts, one row per user, and in list_totals, one row per list
 * name, and gives 0 when the row is missing.
 */
#include "domain/KeptCounts.h"

#include "store/PreparedStatement.h"

namespace service {

namespace {

// Each count has its own complete query text because a column name cannot be bound as a parameter,
// so the column is fixed in the SQL.
const char* queryOf(UserCount count)
{
    switch (count) {
    case UserCount::LedgerLines:
        return "SELECT ledger_lines FROM user_counts WHERE user_id = ?";
    case UserCount::IncomeLines:
        return "SELECT income_lines FROM user_counts WHERE user_id = ?";
    case UserCount::Orders:
        return "SELECT orders FROM user_counts WHERE user_id = ?";
    case UserCount::OwnMessages:
        return "SELECT own_messages FROM user_counts WHERE user_id = ?";
    case UserCount::ShowChances:
        return "SELECT show_chances FROM user_counts WHERE user_id = ?";
    case UserCount::InviteBeans:
        // InviteBeans, like any value outside the enum, reaches the return after the switch, so
        // every path yields a query.
        break;
    }
    return "SELECT invite_beans FROM user_counts WHERE user_id = ?";
}

const char* nameOf(ListTotal total)
{
    switch (total) {
    case ListTotal::BoardPosts:
        return "board_posts";
    case ListTotal::SystemMessages:
        return "system_messages";
    case ListTotal::BoardChanges:
        // BoardChanges and any value outside the enum reach the name after the switch.
        break;
    }
    return "board_changes";
}

}

std::int64_t KeptCounts::of(SQLite::Database& connection, std::int64_t userId, UserCount count)
{
    PreparedStatement query(connection, queryOf(count));
    query->bind(1, userId);
    return query->executeStep() ? query->getColumn(0).getInt64() : 0;
}

std::int64_t KeptCounts::total(SQLite::Database& connection, ListTotal total)
{
    PreparedStatement query(connection, "SELECT total FROM list_totals WHERE name = ?");
    // The list is named by a bound string, so a name with no row reads as 0.
    query->bind(1, nameOf(total));
    return query->executeStep() ? query->getColumn(0).getInt64() : 0;
}

}
