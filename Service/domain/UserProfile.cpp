/*
 * Builds the GetUserInfo body from the user's row, counts over messages and users, the ledger
 * balance, a kept count, and operator settings. The user row is read first, and a missing user
 * returns nothing before any other query runs.
 */
#include "domain/UserProfile.h"

#include "domain/BeanLedger.h"
#include "domain/KeptCounts.h"
#include "store/PreparedStatement.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>

#include <string>

namespace service {

namespace {

std::int64_t countFor(SQLite::Database& connection, const char* sql, std::int64_t userId)
{
    PreparedStatement query(connection, sql);
    query->bind(1, userId);
    query->executeStep();
    return query->getColumn(0).getInt64();
}

}

std::optional<nlohmann::json> UserProfile::load(SQLite::Database& connection, std::int64_t userId)
{
    PreparedStatement user(connection, "SELECT nickname, icon_url, invited_by IS NOT NULL FROM users WHERE id = ?");
    user->bind(1, userId);
    if (!user->executeStep())
        return std::nullopt;
    // Counted once and written under both "MsgNum" and "MesNum".
    auto unread = countFor(connection,
        "SELECT COUNT(*) FROM messages WHERE user_id = ? AND sender = 'operator' AND is_read = 0", userId);
    // The users query's third column is already 0 or 1 and becomes "isInvite". Both bean settings
    // fall back to 0 when unset.
    return nlohmann::json {
        { "Id", userId },
        { "NickName", user->getColumn(0).getString() },
        { "Icon", user->getColumn(1).getString() },
        { "Bean", BeanLedger::balance(connection, userId) },
        { "Log", KeptCounts::of(connection, userId, UserCount::IncomeLines) },
        { "Invite", countFor(connection, "SELECT COUNT(*) FROM users WHERE invited_by = ?", userId) },
        { "isInvite", user->getColumn(2).getInt() },
        { "InviteGold", Settings::integer(connection, "invite_gold", 0) },
        { "GiftGold", Settings::integer(connection, "set_name_gold", 0) },
        { "MsgNum", unread },
        { "MesNum", unread },
        { "Help", Settings::text(connection, "help_text") },
        { "GetStarsForAppstore", Settings::text(connection, "appstore_review_url") },
    };
}

}
