/*
 * Stores replies to posts on the square and pays the first reply's beans. `add` checks that the
 * post is approved, then asks `repeatOf` whether this is a reply sent again; only a new reply is
 * inserted and paid through BeanLedger. The ledger entry is keyed by the new reply's row id.
 */
#include "domain/PostReplies.h"

#include "domain/BeanLedger.h"
#include "domain/ShowOffBoard.h"
#include "domain/ShowOffReview.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <optional>
#include <stdexcept>

namespace service {

namespace {

// True when the user already has any reply to the post, whether it was paid or not.
bool hasReplied(SQLite::Database& connection, std::int64_t userId, std::int64_t postId)
{
    PreparedStatement query(connection, "SELECT 1 FROM replies WHERE post_id = ? AND user_id = ? LIMIT 1");
    query->bind(1, postId);
    query->bind(2, userId);
    return query->executeStep();
}

// The reply's id is the row id SQLite gives the insert, read straight after it.
StoredReply insertReply(SQLite::Database& connection, std::int64_t userId, std::int64_t postId, const std::string& text,
    std::int64_t beans, std::int64_t now)
{
    PreparedStatement insert(connection,
        "INSERT INTO replies (post_id, user_id, content, beans, created_at) VALUES (?, ?, ?, ?, ?)");
    insert->bind(1, postId);
    insert->bind(2, userId);
    insert->bind(3, text);
    insert->bind(4, beans);
    insert->bind(5, now);
    insert->exec();
    return StoredReply { connection.getLastInsertRowid(), now, beans };
}

}

// The newest matching reply stored at or after now − kRepeatWindowSeconds; with now = 1000, a
// reply at 940 matches and one at 939 does not.
std::optional<StoredReply> PostReplies::repeatOf(SQLite::Database& connection, std::int64_t userId,
    std::int64_t postId, const std::string& text, std::int64_t now)
{
    PreparedStatement query(connection,
        "SELECT id, created_at, beans FROM replies WHERE post_id = ? AND user_id = ? AND content = ? AND created_at >= ? "
        "ORDER BY id DESC LIMIT 1");
    query->bind(1, postId);
    query->bind(2, userId);
    query->bind(3, text);
    query->bind(4, now - kRepeatWindowSeconds);
    if (!query->executeStep())
        return std::nullopt;
    return StoredReply { query->getColumn(0).getInt64(), query->getColumn(1).getInt64(), query->getColumn(2).getInt64() };
}

std::variant<StoredReply, Refusal> PostReplies::add(SQLite::Database& connection, std::int64_t userId,
    std::int64_t postId, const std::string& text, std::int64_t now)
{
    // An unapproved or unknown post is refused before anything is read or written.
    if (!ShowOffBoard::isApproved(connection, postId))
        return Refusal::UnknownPost;
    // The repeat is checked before hasReplied: the first send already counts as a reply, so a
    // resend would otherwise be stored again with 0 beans. Instead it is answered with the first
    // reply's id, time and beans.
    if (auto repeated = repeatOf(connection, userId, postId, text, now))
        return *repeated;
    const auto beans = hasReplied(connection, userId, postId) ? 0 : ShowOffReview::replyReward(connection);
    const auto stored = insertReply(connection, userId, postId, text, beans, now);
    const auto paid
        = BeanLedger::move(connection, userId, beans, "show_reply", "reply:" + std::to_string(stored.replyId), now);
    // The exception reaches the caller, which holds the transaction, and the reply is not
    // returned.
    if (paid.outcome != BeanMoveOutcome::Moved)
        throw std::runtime_error("user " + std::to_string(userId) + " has no balance");
    return stored;
}

}
