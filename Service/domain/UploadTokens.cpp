/*
 * Keeps each upload's reply keyed by session, method and token, and finds it again while it is
 * younger than kWindowSeconds.
 */
#include "domain/UploadTokens.h"

#include <SQLiteCpp/Statement.h>

namespace service {

std::optional<nlohmann::json> UploadTokens::replayed(SQLite::Database& connection, const std::string& sid,
    const std::string& method, std::int64_t token, std::int64_t now)
{
    SQLite::Statement query(connection,
        "SELECT reply FROM upload_tokens WHERE sid = ? AND method = ? AND token = ? AND created_at > ?");
    query.bind(1, sid);
    query.bind(2, method);
    query.bind(3, token);
    // Only rows created strictly after now − 600 count: with now at 10000, a row from 9400 is
    // already too old.
    query.bind(4, now - kWindowSeconds);
    if (!query.executeStep())
        return std::nullopt;
    auto body = nlohmann::json::parse(query.getColumn(0).getString(), nullptr, false);
    // A stored reply that no longer parses counts as no reply at all.
    if (body.is_discarded())
        return std::nullopt;
    return body;
}

void UploadTokens::remember(SQLite::Database& connection, const std::string& sid, const std::string& method,
    std::int64_t token, const nlohmann::json& body, std::int64_t now)
{
    // The cutoff mirrors replayed's: the rows it deletes (created at or before now − window) are
    // exactly those replayed would no longer return.
    SQLite::Statement forget(connection, "DELETE FROM upload_tokens WHERE created_at <= ?");
    forget.bind(1, now - kWindowSeconds);
    forget.exec();
    SQLite::Statement insert(connection,
        "INSERT OR REPLACE INTO upload_tokens (sid, method, token, reply, created_at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, sid);
    insert.bind(2, method);
    insert.bind(3, token);
    insert.bind(4, body.dump());
    insert.bind(5, now);
    insert.exec();
}

}
