/*
 * Stores community posts with their photos. addComment and addShowOff both go through addPost with
 * a fixed kind and visibility. addPost inserts the posts row, then saves each photo through
 * ImageStore and links it to the post in upload order. showChancesLeft reads the user's kept
 * show-chance count and does not compute it from orders.
 */
#include "domain/CommunityPosts.h"

#include "domain/KeptCounts.h"
#include "store/ImageStore.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <optional>

namespace service {

namespace {

// Stored in the hidden column: 0 shows the post, 1 keeps it hidden for review.
enum class Visibility { Shown = 0, UnderReview = 1 };

std::int64_t addPost(SQLite::Database& connection, std::int64_t userId, const char* kind,
    std::optional<std::int64_t> activityId, const std::string& text, Visibility visibility,
    const std::vector<UploadedImage>& photos, std::int64_t now)
{
    PreparedStatement insert(connection,
        "INSERT INTO posts (user_id, kind, activity_id, content, hidden, created_at) VALUES (?, ?, ?, ?, ?, ?)");
    insert->bind(1, userId);
    insert->bind(2, kind);
    // Show-off posts have no activity, so the column is bound to NULL.
    if (activityId)
        insert->bind(3, *activityId);
    else
        insert->bind(3);
    insert->bind(4, text);
    insert->bind(5, static_cast<int>(visibility));
    insert->bind(6, now);
    insert->exec();
    // Read right after the insert, before any other insert on the connection can change the last
    // row id.
    const auto postId = connection.getLastInsertRowid();
    int position = 0;
    for (const auto& photo : photos) {
        PreparedStatement link(connection, "INSERT INTO post_images (post_id, position, image_id) VALUES (?, ?, ?)");
        link->bind(1, postId);
        // Photos are numbered from 0 in the order they were uploaded.
        link->bind(2, position++);
        // The id returned by ImageStore::save becomes the link's image_id, so each photo is stored
        // before it is linked.
        link->bind(3, ImageStore::save(connection, userId, photo, now));
        link->exec();
    }
    return postId;
}

}

std::int64_t CommunityPosts::addComment(SQLite::Database& connection, std::int64_t userId, std::int64_t activityId,
    const std::string& text, const std::vector<UploadedImage>& photos, std::int64_t now)
{
    return addPost(connection, userId, "comment", activityId, text, Visibility::Shown, photos, now);
}

std::int64_t CommunityPosts::addShowOff(SQLite::Database& connection, std::int64_t userId, const std::string& text,
    const std::vector<UploadedImage>& photos, std::int64_t now)
{
    return addPost(connection, userId, "show", std::nullopt, text, Visibility::UnderReview, photos, now);
}

std::int64_t CommunityPosts::showChancesLeft(SQLite::Database& connection, std::int64_t userId)
{
    return KeptCounts::of(connection, userId, UserCount::ShowChances);
}

}
