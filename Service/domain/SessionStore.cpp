#include "domain/SessionStore.h"

#include "domain/Crypto.h"

#include <SQLiteCpp/Statement.h>

namespace service {

Session SessionStore::open(SQLite::Database& connection, std::int64_t userId, std::int64_t now, std::int64_t lifetimeSeconds)
{
    SQLite::Statement purge(connection, "DELETE FROM sessions WHERE user_id = ? AND expires_at <= ?");
    purge.bind(1, userId);
    purge.bind(2, now);
    purge.exec();

    Session session { Crypto::randomHex(kSidBytes), userId };
    SQLite::Statement insert(connection, "INSERT INTO sessions (sid, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, session.sid);
    insert.bind(2, userId);
    insert.bind(3, now);
    insert.bind(4, now + lifetimeSeconds);
    insert.exec();
    return session;
}

std::variant<Session, ErrorCode> SessionStore::resolve(SQLite::Database& connection, const std::string& sid, std::int64_t now)
{
    if (sid.empty())
        return ErrorCode::SessionInvalid;
    SQLite::Statement query(connection,
        "SELECT sessions.user_id, sessions.expires_at, users.locked FROM sessions "
        "JOIN users ON users.id = sessions.user_id WHERE sessions.sid = ?");
    query.bind(1, sid);
    if (!query.executeStep())
        return ErrorCode::SessionInvalid;
    if (query.getColumn(1).getInt64() <= now)
        return ErrorCode::SessionInvalid;
    if (query.getColumn(2).getInt() != 0)
        return ErrorCode::AccountLocked;
    return Session { sid, query.getColumn(0).getInt64() };
}

void SessionStore::closeAll(SQLite::Database& connection, std::int64_t userId)
{
    SQLite::Statement remove(connection, "DELETE FROM sessions WHERE user_id = ?");
    remove.bind(1, userId);
    remove.exec();
}

}
