/*
 * Runs each user's daily shake draw from one shake_users row. Free draws reset with the calendar
 * day; task draws are completed task steps plus bonus minus task draws used. draw spends a free
 * draw before a task draw. It records the draw, pays its random beans through BeanLedger and
 * stores the token, so a resend returns the same beans.
 */
#include "domain/ShakeDraw.h"

#include "domain/BeanLedger.h"
#include "domain/Crypto.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <optional>

namespace service {

namespace {

// The defaults apply when the settings are absent.
constexpr std::int64_t kDefaultFreeDrawsPerDay = 1;
constexpr std::int64_t kDefaultLeastBeans = 1;
constexpr std::int64_t kDefaultMostBeans = 50;

// One shake_users row: `day` is the CalendarDay number on which freeUsed was counted, and
// lastToken with lastBeans answer a resent draw.
struct ShakeRow {
    std::int64_t day = 0;
    std::int64_t freeUsed = 0;
    std::int64_t taskDrawsUsed = 0;
    std::int64_t bonus = 0;
    std::optional<std::string> lastToken;
    std::int64_t lastBeans = 0;
};

ShakeRow loadRow(SQLite::Database& connection, std::int64_t userId)
{
    SQLite::Statement insert(connection, "INSERT OR IGNORE INTO shake_users (user_id) VALUES (?)");
    insert.bind(1, userId);
    insert.exec();
    SQLite::Statement query(connection,
        "SELECT day, free_used, task_draws_used, bonus_draws, last_token, last_beans FROM shake_users WHERE user_id = ?");
    query.bind(1, userId);
    query.executeStep();
    ShakeRow row { query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getInt64(),
        query.getColumn(3).getInt64(), std::nullopt, query.getColumn(5).getInt64() };
    if (!query.getColumn(4).isNull())
        row.lastToken = query.getColumn(4).getString();
    return row;
}

std::int64_t completedSteps(SQLite::Database& connection, std::int64_t userId)
{
    SQLite::Statement query(connection, "SELECT COUNT(*) FROM task_progress WHERE user_id = ?");
    query.bind(1, userId);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

ShakeDraw::State stateOf(SQLite::Database& connection, std::int64_t userId, const ShakeRow& row, CalendarDay today)
{
    auto freePerDay = std::max<std::int64_t>(0, Settings::integer(connection, "shake_free_per_day", kDefaultFreeDrawsPerDay));
    // Free draws counted on an earlier day no longer count today.
    auto freeUsedToday = row.day == today.number() ? row.freeUsed : 0;
    return { std::max<std::int64_t>(0, freePerDay - freeUsedToday),
        std::max<std::int64_t>(0, completedSteps(connection, userId) + row.bonus - row.taskDrawsUsed) };
}

std::int64_t drawBeans(SQLite::Database& connection)
{
    auto least = std::max<std::int64_t>(0, Settings::integer(connection, "shake_beans_min", kDefaultLeastBeans));
    auto most = std::max(least, Settings::integer(connection, "shake_beans_max", kDefaultMostBeans));
    // Inclusive range: with 1 and 50, randomBelow(50) gives 0–49, so 1–50 beans. A maximum below
    // the minimum is raised to it, which gives a fixed amount.
    return least + static_cast<std::int64_t>(Crypto::randomBelow(static_cast<std::uint64_t>(most - least + 1)));
}

}

ShakeDraw::State ShakeDraw::state(SQLite::Database& connection, std::int64_t userId, CalendarDay today)
{
    return stateOf(connection, userId, loadRow(connection, userId), today);
}

std::string ShakeDraw::beanRange(SQLite::Database& connection)
{
    // The same clamping as drawBeans, so the range shown is the range drawn.
    auto least = std::max<std::int64_t>(0, Settings::integer(connection, "shake_beans_min", kDefaultLeastBeans));
    auto most = std::max(least, Settings::integer(connection, "shake_beans_max", kDefaultMostBeans));
    return std::to_string(least) + "-" + std::to_string(most);
}

ShakeDraw::Outcome ShakeDraw::draw(SQLite::Database& connection, std::int64_t userId, const std::string& token,
    CalendarDay today, std::int64_t now)
{
    auto row = loadRow(connection, userId);
    auto before = stateOf(connection, userId, row, today);
    // A resent token returns the stored beans and pays nothing.
    if (row.lastToken == token)
        return { before, row.lastBeans };
    // With no draw left, 0 beans are reported and nothing is recorded.
    if (before.freeDraws == 0 && before.taskDraws == 0)
        return { before, 0 };

    bool free = before.freeDraws > 0;
    auto beans = drawBeans(connection);
    SQLite::Statement record(connection,
        "INSERT INTO shake_draws (user_id, day, kind, beans, token, created_at) VALUES (?, ?, ?, ?, ?, ?)");
    record.bind(1, userId);
    record.bind(2, today.number());
    record.bind(3, free ? "free" : "task");
    record.bind(4, beans);
    record.bind(5, token);
    record.bind(6, now);
    record.exec();
    // The draw's row id, read right after its insert and before the ledger writes, keys the ledger
    // entry.
    BeanLedger::move(connection, userId, beans, "shake", "shake:" + std::to_string(connection.getLastInsertRowid()), now);

    SQLite::Statement update(connection,
        "UPDATE shake_users SET day = ?, free_used = ?, task_draws_used = ?, last_token = ?, last_beans = ? WHERE user_id = ?");
    update.bind(1, today.number());
    // freeUsed restarts from 0 when the stored day is not today.
    update.bind(2, (row.day == today.number() ? row.freeUsed : 0) + (free ? 1 : 0));
    update.bind(3, row.taskDrawsUsed + (free ? 0 : 1));
    update.bind(4, token);
    update.bind(5, beans);
    update.bind(6, userId);
    update.exec();
    return { state(connection, userId, today), beans };
}

ShakeDraw::State ShakeDraw::setTaskDraws(SQLite::Database& connection, std::int64_t userId, std::int64_t taskDraws,
    CalendarDay today)
{
    auto row = loadRow(connection, userId);
    SQLite::Statement update(connection, "UPDATE shake_users SET bonus_draws = ? WHERE user_id = ?");
    // Solved from taskDraws = steps + bonus − used: for 2 draws with 5 steps and 1 used, the bonus
    // is 2 − 5 + 1 = −2.
    update.bind(1, std::max<std::int64_t>(0, taskDraws) - completedSteps(connection, userId) + row.taskDrawsUsed);
    update.bind(2, userId);
    update.exec();
    return state(connection, userId, today);
}

}
