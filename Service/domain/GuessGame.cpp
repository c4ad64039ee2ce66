/*
 * Runs the number guess's periods on the tables guess_periods and guess_bets. info and bet go
 * through openPeriod, which first draws every period that is already due and then returns the
 * earliest one still open, or inserts a new one that closes at the next daily closing moment.
 * Drawing picks a digit, pays each winner an equal share of half the pool through BeanLedger, and
 * writes the result, the winner count and the payout on the period; lastPeriod reads that back for
 * the user. Amounts and times come from Settings on each call, with the constants here as the
 * defaults passed.
 */
#include "domain/GuessGame.h"

#include "domain/BeanLedger.h"
#include "domain/Crypto.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace service {

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
constexpr std::int64_t kDigitCount = 10;
constexpr std::int64_t kDefaultGoldLimit = 100;
constexpr std::int64_t kDefaultBetBeans = 10;
constexpr std::int64_t kDefaultBasePool = 1000;
constexpr std::int64_t kDefaultCloseSeconds = 20 * 60 * 60;
// Half the pool goes to the winners.
constexpr std::int64_t kPoolShareDivisor = 2;

std::int64_t zoneOffset(std::int64_t now, std::optional<std::int64_t> utcOffsetSeconds)
{
    // An offset the caller passes wins; otherwise the local zone's offset at `now` from
    // localtime_r is used, or 0 when that call fails.
    if (utcOffsetSeconds)
        return *utcOffsetSeconds;
    auto seconds = static_cast<std::time_t>(now);
    std::tm local {};
    return ::localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
}

// The first closing moment after `now`.
std::int64_t nextClose(SQLite::Database& connection, std::int64_t now, std::optional<std::int64_t> utcOffsetSeconds)
{
    // The setting is clamped to a time within one day, 0 to 86399 seconds.
    auto closeSeconds = std::clamp<std::int64_t>(
        Settings::integer(connection, "guess_close_seconds", kDefaultCloseSeconds), 0, kSecondsPerDay - 1);
    auto offset = zoneOffset(now, utcOffsetSeconds);
    auto local = now + offset;
    // The double modulo keeps the remainder non-negative, so a local time before 1970 still rounds
    // down to its own midnight.
    auto midnight = local - ((local % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    auto close = midnight + closeSeconds;
    // A close at or before the present moves to the next day; at UTC+8 (offset 28800) with a close
    // of 72000 (20:00), a local 21:00 gives tomorrow's 20:00, and subtracting the offset turns
    // that back into a UTC moment.
    if (close <= local)
        close += kSecondsPerDay;
    return close - offset;
}

GuessGame::Rules rulesOf(SQLite::Database& connection)
{
    // Negative settings count as 0.
    return { std::max<std::int64_t>(0, Settings::integer(connection, "guess_gold_limit", kDefaultGoldLimit)),
        std::max<std::int64_t>(0, Settings::integer(connection, "guess_bet_beans", kDefaultBetBeans)) };
}

std::optional<std::int64_t> openPeriodId(SQLite::Database& connection, std::int64_t now)
{
    // Only an undrawn period whose close is still ahead qualifies, and the earliest-closing one is
    // taken.
    SQLite::Statement query(connection,
        "SELECT id FROM guess_periods WHERE result IS NULL AND close_at > ? ORDER BY close_at LIMIT 1");
    query.bind(1, now);
    if (!query.executeStep())
        return std::nullopt;
    return query.getColumn(0).getInt64();
}

std::int64_t openPeriod(SQLite::Database& connection, std::int64_t now, std::optional<std::int64_t> utcOffsetSeconds)
{
    // Due periods are drawn on every call that finds or opens a period, so a period that has
    // closed is settled before the next bet or info is served.
    GuessGame::drawClosed(connection, now);
    if (auto id = openPeriodId(connection, now))
        return *id;
    SQLite::Statement insert(connection, "INSERT INTO guess_periods (close_at, base_pool) VALUES (?, ?)");
    insert.bind(1, nextClose(connection, now, utcOffsetSeconds));
    // A negative base pool setting counts as 0.
    insert.bind(2, std::max<std::int64_t>(0, Settings::integer(connection, "guess_base_pool", kDefaultBasePool)));
    insert.exec();
    return connection.getLastInsertRowid();
}

int betOf(SQLite::Database& connection, std::int64_t periodId, std::int64_t userId)
{
    SQLite::Statement query(connection, "SELECT digit FROM guess_bets WHERE period_id = ? AND user_id = ?");
    query.bind(1, periodId);
    query.bind(2, userId);
    return query.executeStep() ? query.getColumn(0).getInt() : GuessGame::kNoBet;
}

GuessGame::Drawn drawPeriod(SQLite::Database& connection, std::int64_t periodId, std::int64_t now)
{
    auto result = static_cast<int>(Crypto::randomBelow(kDigitCount));
    SQLite::Statement period(connection, "SELECT base_pool + collected FROM guess_periods WHERE id = ?");
    period.bind(1, periodId);
    period.executeStep();
    auto pool = period.getColumn(0).getInt64();

    // Winners are read in user order, so they are paid in a fixed order, and the whole list is
    // collected before any payment writes.
    SQLite::Statement winners(connection, "SELECT user_id FROM guess_bets WHERE period_id = ? AND digit = ? ORDER BY user_id");
    winners.bind(1, periodId);
    winners.bind(2, result);
    std::vector<std::int64_t> winnerIds;
    while (winners.executeStep())
        winnerIds.push_back(winners.getColumn(0).getInt64());

    auto count = static_cast<std::int64_t>(winnerIds.size());
    // Integer division: a pool of 1030 with 3 winners gives 1030 / 2 / 3 = 171 each and a payout
    // of 513, and the rest stays unpaid; with no winners the share and the payout are 0.
    auto share = count > 0 ? pool / kPoolShareDivisor / count : 0;
    auto reference = "guess:" + std::to_string(periodId);
    for (auto userId : winnerIds) {
        BeanLedger::move(connection, userId, share, "guess_win", reference, now);
        SQLite::Statement won(connection, "UPDATE guess_bets SET won_beans = ? WHERE period_id = ? AND user_id = ?");
        won.bind(1, share);
        won.bind(2, periodId);
        won.bind(3, userId);
        won.exec();
    }
    // The result IS NULL condition leaves unchanged a period that already has a result.
    SQLite::Statement close(connection,
        "UPDATE guess_periods SET result = ?, winners = ?, paid_out = ?, drawn_at = ? WHERE id = ? AND result IS NULL");
    close.bind(1, result);
    close.bind(2, count);
    close.bind(3, share * count);
    close.bind(4, now);
    close.bind(5, periodId);
    close.exec();
    return { periodId, result, count, share };
}

std::optional<GuessGame::LastPeriod> lastPeriod(SQLite::Database& connection, std::int64_t userId)
{
    // The user's condition sits in the join and not in the WHERE, so the latest drawn period comes
    // back even when the user did not bet; ties on close_at go to the higher id.
    SQLite::Statement query(connection,
        "SELECT guess_periods.result, guess_periods.paid_out, guess_periods.winners, guess_bets.digit, guess_bets.won_beans "
        "FROM guess_periods LEFT JOIN guess_bets ON guess_bets.period_id = guess_periods.id AND guess_bets.user_id = ? "
        "WHERE guess_periods.result IS NOT NULL ORDER BY guess_periods.close_at DESC, guess_periods.id DESC LIMIT 1");
    query.bind(1, userId);
    if (!query.executeStep())
        return std::nullopt;
    // A missing bet reads as kNoBet and a missing win as 0.
    return GuessGame::LastPeriod { query.getColumn(0).getInt(),
        query.getColumn(3).isNull() ? GuessGame::kNoBet : query.getColumn(3).getInt(), query.getColumn(1).getInt64(),
        query.getColumn(2).getInt64(), query.getColumn(4).isNull() ? 0 : query.getColumn(4).getInt64() };
}

}

std::optional<GuessGame::Drawn> GuessGame::drawClosed(SQLite::Database& connection, std::int64_t now)
{
    // The ids are gathered before any drawing, so this select is finished before drawPeriod
    // writes. Periods are drawn in order of close, and only the last one drawn is returned, or
    // nothing when none was due.
    SQLite::Statement due(connection, "SELECT id FROM guess_periods WHERE result IS NULL AND close_at <= ? ORDER BY close_at");
    due.bind(1, now);
    std::vector<std::int64_t> ids;
    while (due.executeStep())
        ids.push_back(due.getColumn(0).getInt64());
    std::optional<Drawn> last;
    for (auto id : ids)
        last = drawPeriod(connection, id, now);
    return last;
}

std::optional<GuessGame::Drawn> GuessGame::closeNow(SQLite::Database& connection, std::int64_t now)
{
    auto id = openPeriodId(connection, now);
    // With no open period, any due period is still drawn and its result returned.
    if (!id)
        return drawClosed(connection, now);
    // Moving the close to now makes the period due for the drawClosed that follows.
    SQLite::Statement close(connection, "UPDATE guess_periods SET close_at = ? WHERE id = ?");
    close.bind(1, now);
    close.bind(2, *id);
    close.exec();
    return drawClosed(connection, now);
}

GuessGame::Info GuessGame::info(SQLite::Database& connection, std::int64_t userId, std::int64_t now,
    std::optional<std::int64_t> utcOffsetSeconds)
{
    // This may insert a new period, so info needs a write transaction too.
    auto periodId = openPeriod(connection, now, utcOffsetSeconds);
    SQLite::Statement query(connection,
        "SELECT base_pool + collected, close_at, (SELECT COUNT(*) FROM guess_bets WHERE period_id = guess_periods.id) "
        "FROM guess_periods WHERE id = ?");
    query.bind(1, periodId);
    query.executeStep();
    // Columns are taken out of order to fill Info: the pool (column 0), the player count (column
    // 2), then the seconds left from close_at, never below 0.
    return { rulesOf(connection), query.getColumn(0).getInt64(), query.getColumn(2).getInt64(),
        std::max<std::int64_t>(0, query.getColumn(1).getInt64() - now), betOf(connection, periodId, userId),
        lastPeriod(connection, userId) };
}

GuessGame::BetOutcome GuessGame::bet(SQLite::Database& connection, std::int64_t userId, int digit, std::int64_t now,
    std::optional<std::int64_t> utcOffsetSeconds)
{
    auto periodId = openPeriod(connection, now, utcOffsetSeconds);
    auto placed = betOf(connection, periodId, userId);
    // A repeated bet on the same digit is accepted again with no second charge; a different digit
    // is refused, because the first bet stands.
    if (placed != kNoBet)
        return placed == digit ? BetOutcome::Accepted : BetOutcome::Refused;

    auto rules = rulesOf(connection);
    // The balance must be above the limit, not equal to it: with a limit of 100, a balance of 100
    // is refused, while 101 is charged the default 10 and left at 91.
    if (BeanLedger::balance(connection, userId) <= rules.goldLimit)
        return BetOutcome::Refused;
    auto move = BeanLedger::move(connection, userId, -rules.betBeans, "guess_bet", "guess:" + std::to_string(periodId), now);
    // A ledger move that does not complete refuses the bet before anything is written for the
    // period.
    if (move.outcome != BeanMoveOutcome::Moved)
        return BetOutcome::Refused;

    SQLite::Statement insert(connection,
        "INSERT INTO guess_bets (period_id, user_id, digit, beans, created_at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, periodId);
    insert.bind(2, userId);
    insert.bind(3, digit);
    insert.bind(4, rules.betBeans);
    insert.bind(5, now);
    insert.exec();
    // The stake joins the pool that is shared out at the close.
    SQLite::Statement pool(connection, "UPDATE guess_periods SET collected = collected + ? WHERE id = ?");
    pool.bind(1, rules.betBeans);
    pool.bind(2, periodId);
    pool.exec();
    return BetOutcome::Accepted;
}

}
