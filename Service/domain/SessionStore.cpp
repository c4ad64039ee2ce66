/*
 * Opens, resolves and ends rows of the sessions table. open sweeps a batch of expired sessions,
 * inserts the new one, then trims the user's oldest. resolve compares expires_at with `now`, and
 * expireAll ends sessions by setting that same column.
 */
#include "domain/SessionStore.h"

#include "domain/Crypto.h"
#include "store/PreparedStatement.h"

namespace service {

Session SessionStore::open(SQLite::Database& connection, std::int64_t userId, std::int64_t now, std::int64_t lifetimeSeconds)
{
    // The sweep runs before the insert, so each login deletes at most kMostSweptPerLogin expired
    // rows of any user.
    sweepExpired(connection, now);
    // The sid is kSidBytes random bytes from Crypto::randomHex.
    Session session { Crypto::randomHex(kSidBytes), userId };
    PreparedStatement insert(connection, "INSERT INTO sessions (sid, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)");
    insert->bind(1, session.sid);
    insert->bind(2, userId);
    insert->bind(3, now);
    insert->bind(4, now + lifetimeSeconds);
    insert->exec();
    // Trimming after the insert counts the new session among the newest kept.
    keepNewest(connection, userId);
    return session;
}

void SessionStore::sweepExpired(SQLite::Database& connection, std::int64_t now)
{
    // A session expiring exactly at `now` counts as expired, as in resolve. The LIMIT inside the
    // subquery bounds the rows one sweep deletes.
    PreparedStatement sweep(connection,
        "DELETE FROM sessions WHERE rowid IN (SELECT rowid FROM sessions WHERE expires_at <= ? LIMIT ?)");
    sweep->bind(1, now);
    sweep->bind(2, static_cast<std::int64_t>(kMostSweptPerLogin));
    sweep->exec();
}

void SessionStore::keepNewest(SQLite::Database& connection, std::int64_t userId)
{
    // LIMIT -1 OFFSET n selects every row after the newest n. When created_at is equal, rowid
    // decides which rows are newest.
    PreparedStatement trim(connection,
        "DELETE FROM sessions WHERE rowid IN (SELECT rowid FROM sessions WHERE user_id = ? "
        "ORDER BY created_at DESC, rowid DESC LIMIT -1 OFFSET ?)");
    trim->bind(1, userId);
    trim->bind(2, static_cast<std::int64_t>(kMostLiveSessionsPerUser));
    trim->exec();
}

std::variant<Session, Refusal> SessionStore::resolve(SQLite::Database& connection, const std::string& sid, std::int64_t now)
{
    // An empty sid is refused without a query.
    if (sid.empty())
        return Refusal::SessionInvalid;
    PreparedStatement query(connection,
        "SELECT sessions.user_id, sessions.expires_at, users.locked FROM sessions "
        "JOIN users ON users.id = sessions.user_id WHERE sessions.sid = ?");
    query->bind(1, sid);
    if (!query->executeStep())
        return Refusal::SessionInvalid;
    // Expiry is checked before the lock, so a locked user's expired session reports
    // SessionInvalid.
    if (query->getColumn(1).getInt64() <= now)
        return Refusal::SessionInvalid;
    if (query->getColumn(2).getInt() != 0)
        return Refusal::AccountLocked;
    return Session { sid, query->getColumn(0).getInt64() };
}

void SessionStore::closeAll(SQLite::Database& connection, std::int64_t userId)
{
    PreparedStatement remove(connection, "DELETE FROM sessions WHERE user_id = ?");
    remove->bind(1, userId);
    remove->exec();
}

int SessionStore::expireAll(SQLite::Database& connection, std::int64_t userId, std::int64_t now)
{
    // Only sessions still live are changed and counted. Setting expires_at to `now` makes resolve
    // refuse them, since it refuses expires_at <= now.
    PreparedStatement expire(connection, "UPDATE sessions SET expires_at = ? WHERE user_id = ? AND expires_at > ?");
    expire->bind(1, now);
    expire->bind(2, userId);
    expire->bind(3, now);
    return expire->exec();
}

}
