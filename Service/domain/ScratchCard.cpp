/*
 * Keeps each user's scratch_cards row: chances come from valid invitees plus bonus minus claimed,
 * and the live card's level is stored in live_level. Each call goes through loadRow, which creates
 * the row if it is missing, then settle, which draws or clears the live card to match the chances.
 * claim pays the live level's beans, records the claim, moves the counter on and settles again.
 */
#include "domain/ScratchCard.h"

#include "domain/BeanLedger.h"
#include "domain/Crypto.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <optional>

namespace service {

namespace {

// One scratch_cards row as read: the operator's bonus, the cards claimed, the live level (below 1
// when no card is live) and the token of the last claim.
struct CardRow {
    std::int64_t bonus = 0;
    std::int64_t claimed = 0;
    int liveLevel = 0;
    std::optional<std::string> lastToken;
};

CardRow loadRow(SQLite::Database& connection, std::int64_t userId)
{
    // INSERT OR IGNORE creates a row with the table defaults on first use, so the select below
    // always finds one.
    SQLite::Statement insert(connection, "INSERT OR IGNORE INTO scratch_cards (user_id) VALUES (?)");
    insert.bind(1, userId);
    insert.exec();
    SQLite::Statement query(connection,
        "SELECT bonus_chances, claimed, live_level, last_token FROM scratch_cards WHERE user_id = ?");
    query.bind(1, userId);
    query.executeStep();
    CardRow row { query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getInt(), std::nullopt };
    if (!query.getColumn(3).isNull())
        row.lastToken = query.getColumn(3).getString();
    return row;
}

// An invitee counts once it has any task_progress row at all.
std::int64_t validInvitees(SQLite::Database& connection, std::int64_t userId)
{
    SQLite::Statement query(connection,
        "SELECT COUNT(*) FROM users WHERE invited_by = ? "
        "AND EXISTS (SELECT 1 FROM task_progress WHERE task_progress.user_id = users.id)");
    query.bind(1, userId);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

std::int64_t chancesOf(SQLite::Database& connection, std::int64_t userId, const CardRow& row)
{
    // Clamped at 0, since the bonus may be negative (see setChances).
    return std::max<std::int64_t>(0, validInvitees(connection, userId) + row.bonus - row.claimed);
}

// A level by the prize table's weights; uniform when every weight is 0.
int drawLevel(SQLite::Database& connection)
{
    auto total = connection.execAndGet("SELECT COALESCE(SUM(weight), 0) FROM scratch_prizes").getInt64();
    // Without positive weights the level is uniform over 1 to kLevelCount.
    if (total <= 0)
        return 1 + static_cast<int>(Crypto::randomBelow(ScratchCard::kLevelCount));
    // A ticket in [0, total) walks the levels in order. With weights 3 for level 1 and 1 for level
    // 2, tickets 0–2 fall on level 1 and ticket 3 (3 − 3 = 0, then 0 − 1 = −1) falls on level 2.
    auto ticket = static_cast<std::int64_t>(Crypto::randomBelow(static_cast<std::uint64_t>(total)));
    SQLite::Statement query(connection, "SELECT level, weight FROM scratch_prizes ORDER BY level");
    while (query.executeStep()) {
        ticket -= query.getColumn(1).getInt64();
        if (ticket < 0)
            return query.getColumn(0).getInt();
    }
    return ScratchCard::kLevelCount;
}

// A level with no prize row pays 0 beans.
std::int64_t beansOf(SQLite::Database& connection, int level)
{
    SQLite::Statement query(connection, "SELECT beans FROM scratch_prizes WHERE level = ?");
    query.bind(1, level);
    return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

void storeLevel(SQLite::Database& connection, std::int64_t userId, int level)
{
    SQLite::Statement update(connection, "UPDATE scratch_cards SET live_level = ? WHERE user_id = ?");
    update.bind(1, level);
    update.bind(2, userId);
    update.exec();
}

// Keeps the live card in step with the chances: drawn when a chance came, gone when none is left.
ScratchCard::State settle(SQLite::Database& connection, std::int64_t userId, const CardRow& row)
{
    auto chances = chancesOf(connection, userId, row);
    int level = row.liveLevel;
    // A card is drawn only when none is live, so a level once drawn stays fixed until it is
    // claimed.
    if (chances > 0 && level < 1)
        level = drawLevel(connection);
    else if (chances == 0)
        level = 0;
    // The row is written only when the level changed.
    if (level != row.liveLevel)
        storeLevel(connection, userId, level);
    return { chances, level };
}

}

std::vector<ScratchCard::Prize> ScratchCard::prizes(SQLite::Database& connection)
{
    std::vector<Prize> table;
    SQLite::Statement query(connection, "SELECT level, beans FROM scratch_prizes ORDER BY level");
    while (query.executeStep())
        table.push_back({ query.getColumn(0).getInt(), query.getColumn(1).getInt64() });
    return table;
}

ScratchCard::State ScratchCard::state(SQLite::Database& connection, std::int64_t userId)
{
    return settle(connection, userId, loadRow(connection, userId));
}

ScratchCard::State ScratchCard::claim(SQLite::Database& connection, std::int64_t userId, const std::string& token,
    std::int64_t now)
{
    auto row = loadRow(connection, userId);
    auto live = settle(connection, userId, row);
    // A claim with the last claim's token reports the state without paying. A nullopt lastToken
    // equals no token, so the first claim always goes on. With no chance left, nothing is paid
    // either.
    if (row.lastToken == token || live.chances == 0)
        return live;

    auto beans = beansOf(connection, live.level);
    // The ledger key numbers the user's cards from 1, so the first claim is "scratch:<user>:1".
    auto cardNumber = row.claimed + 1;
    BeanLedger::move(connection, userId, beans, "scratch",
        "scratch:" + std::to_string(userId) + ":" + std::to_string(cardNumber), now);
    SQLite::Statement record(connection,
        "INSERT INTO scratch_claims (user_id, level, beans, token, created_at) VALUES (?, ?, ?, ?, ?)");
    record.bind(1, userId);
    record.bind(2, live.level);
    record.bind(3, beans);
    record.bind(4, token);
    record.bind(5, now);
    record.exec();
    // Setting live_level to 0 lets the state call below draw the next card, if a chance remains.
    SQLite::Statement update(connection,
        "UPDATE scratch_cards SET claimed = claimed + 1, live_level = 0, last_token = ? WHERE user_id = ?");
    update.bind(1, token);
    update.bind(2, userId);
    update.exec();
    return state(connection, userId);
}

ScratchCard::State ScratchCard::setChances(SQLite::Database& connection, std::int64_t userId, std::int64_t chances)
{
    auto row = loadRow(connection, userId);
    SQLite::Statement update(connection, "UPDATE scratch_cards SET bonus_chances = ? WHERE user_id = ?");
    // The bonus is solved from chances = invitees + bonus − claimed. For 3 chances with 2 invitees
    // and 4 claimed, the bonus is 3 − 2 + 4 = 5. It may be negative: for 0 chances with 5 invitees
    // and 1 claimed, the bonus is −4.
    update.bind(1, std::max<std::int64_t>(0, chances) - validInvitees(connection, userId) + row.claimed);
    update.bind(2, userId);
    update.exec();
    return state(connection, userId);
}

}
