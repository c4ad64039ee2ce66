/*
 * Moves beans for one user and reads them back. move reads the balance and refuses an unknown user
 * or an overdraft. Otherwise it writes the new balance to balances and appends a bean_log row
 * holding the delta and the resulting balance, both on the caller's connection. balance and
 * loggedTotal read the two tables separately, so comparing them shows whether the stored balance
 * matches the sum of logged deltas.
 */
#include "domain/BeanLedger.h"

#include "store/PreparedStatement.h"

#include <string>

namespace service {

BeanMoveResult BeanLedger::move(SQLite::Database& connection, std::int64_t userId, std::int64_t delta,
    std::string_view reason, std::string_view reference, std::int64_t now)
{
    PreparedStatement current(connection, "SELECT beans FROM balances WHERE user_id = ?");
    current->bind(1, userId);
    // A user with no balances row is unknown; nothing is written and the balance is reported as 0.
    if (!current->executeStep())
        return { BeanMoveOutcome::UnknownUser, 0 };
    std::int64_t before = current->getColumn(0).getInt64();
    // A zero move reports success without touching either table, so it leaves no log line.
    if (delta == 0)
        return { BeanMoveOutcome::Moved, before };
    // With before 100 and delta -150, 100 < 150, so the move is refused and 100 is returned
    // unchanged; before 150 would reach exactly 0 and be allowed.
    if (delta < 0 && before < -delta)
        return { BeanMoveOutcome::InsufficientBalance, before };
    std::int64_t after = before + delta;

    PreparedStatement update(connection, "UPDATE balances SET beans = ? WHERE user_id = ?");
    update->bind(1, after);
    update->bind(2, userId);
    update->exec();

    // The log row records the same after value just written, so balance_after matches the balances
    // row.
    PreparedStatement log(connection,
        "INSERT INTO bean_log (user_id, delta, balance_after, reason, reference, created_at) VALUES (?, ?, ?, ?, ?, ?)");
    log->bind(1, userId);
    log->bind(2, delta);
    log->bind(3, after);
    log->bind(4, std::string(reason));
    log->bind(5, std::string(reference));
    log->bind(6, now);
    log->exec();
    return { BeanMoveOutcome::Moved, after };
}

std::int64_t BeanLedger::balance(SQLite::Database& connection, std::int64_t userId)
{
    PreparedStatement query(connection, "SELECT beans FROM balances WHERE user_id = ?");
    query->bind(1, userId);
    // An unknown user reads as 0, the same as an empty account.
    return query->executeStep() ? query->getColumn(0).getInt64() : 0;
}

std::int64_t BeanLedger::loggedTotal(SQLite::Database& connection, std::int64_t userId)
{
    PreparedStatement query(connection, "SELECT COALESCE(SUM(delta), 0) FROM bean_log WHERE user_id = ?");
    query->bind(1, userId);
    // The aggregate always yields one row, and COALESCE turns a user with no log lines into 0.
    query->executeStep();
    return query->getColumn(0).getInt64();
}

}
