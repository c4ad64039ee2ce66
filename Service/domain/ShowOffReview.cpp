/*
 * Reviews show-off posts waiting for approval. A post is pending while it is hidden and has no
 * reviewed_at. approve and reject both check this through pendingAuthor, then mark the post
 * reviewed, so a second review of the same post is refused. Approval also pays the author the
 * reward for the photo kind through the bean ledger. The reward amounts come from settings and are
 * floored at zero.
 */
#include "domain/ShowOffReview.h"

#include "domain/BeanLedger.h"
#include "store/PreparedStatement.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace service {

namespace {

constexpr std::int64_t kNoBeans = 0;

// The author of a show-off post still waiting for review, or the reason it cannot be reviewed.
std::variant<std::int64_t, ReviewRefusal> pendingAuthor(SQLite::Database& connection, std::int64_t postId)
{
    PreparedStatement query(connection,
        "SELECT user_id, hidden = 1 AND reviewed_at IS NULL FROM posts WHERE id = ? AND kind = 'show'");
    query->bind(1, postId);
    if (!query->executeStep())
        return ReviewRefusal::UnknownPost;
    if (query->getColumn(1).getInt() == 0)
        return ReviewRefusal::AlreadyReviewed;
    return query->getColumn(0).getInt64();
}

void markReviewed(SQLite::Database& connection, std::int64_t postId, bool shown, std::int64_t reward, std::int64_t now)
{
    PreparedStatement update(connection, "UPDATE posts SET hidden = ?, reviewed_at = ?, reward = ? WHERE id = ?");
    // hidden = 0 puts an approved post on the board; a rejected post stays hidden but gains
    // reviewed_at, so it is no longer pending.
    update->bind(1, shown ? 0 : 1);
    update->bind(2, now);
    update->bind(3, reward);
    update->bind(4, postId);
    update->exec();
}

}

std::int64_t ShowOffReview::rewardFor(SQLite::Database& connection, ShowOffPhoto photo)
{
    const char* key = photo == ShowOffPhoto::WithOwner ? kTogetherSetting : kAloneSetting;
    // A negative or unset setting yields 0 beans.
    return std::max(kNoBeans, Settings::integer(connection, key, kNoBeans));
}

std::int64_t ShowOffReview::replyReward(SQLite::Database& connection)
{
    return std::max(kNoBeans, Settings::integer(connection, kReplySetting, kNoBeans));
}

std::variant<ApprovedPost, ReviewRefusal> ShowOffReview::approve(SQLite::Database& connection, std::int64_t postId,
    ShowOffPhoto photo, std::int64_t now)
{
    const auto author = pendingAuthor(connection, postId);
    if (const auto* refusal = std::get_if<ReviewRefusal>(&author))
        return *refusal;
    const ApprovedPost approved { std::get<std::int64_t>(author), rewardFor(connection, photo) };
    // The post is marked reviewed before the payment. A payment that does not come out Moved then
    // throws, and the marking is only undone if the caller's transaction rolls back.
    markReviewed(connection, postId, true, approved.beans, now);
    const auto paid
        = BeanLedger::move(connection, approved.authorId, approved.beans, "show_post", "post:" + std::to_string(postId), now);
    if (paid.outcome != BeanMoveOutcome::Moved)
        throw std::runtime_error("the author of post " + std::to_string(postId) + " has no balance");
    return approved;
}

std::variant<std::int64_t, ReviewRefusal> ShowOffReview::reject(SQLite::Database& connection, std::int64_t postId,
    std::int64_t now)
{
    const auto author = pendingAuthor(connection, postId);
    // A refusal is returned unchanged with nothing written; a rejection stores a reward of 0.
    if (std::holds_alternative<std::int64_t>(author))
        markReviewed(connection, postId, false, kNoBeans, now);
    return author;
}

std::vector<PendingPost> ShowOffReview::pending(SQLite::Database& connection)
{
    PreparedStatement rows(connection,
        "SELECT id, user_id, created_at, content, (SELECT COUNT(*) FROM post_images WHERE post_images.post_id = posts.id) "
        "FROM posts WHERE kind = 'show' AND hidden = 1 AND reviewed_at IS NULL ORDER BY created_at, id");
    std::vector<PendingPost> posts;
    while (rows->executeStep()) {
        posts.push_back({ rows->getColumn(0).getInt64(), rows->getColumn(1).getInt64(), rows->getColumn(2).getInt64(),
            rows->getColumn(3).getString(), rows->getColumn(4).getInt64() });
    }
    return posts;
}

}
