#include "domain/DailyActivities.h"

#include "domain/Paging.h"
#include "domain/PostPictures.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <string>

namespace service {

namespace {

std::int64_t countOf(SQLite::Database& connection, const char* sql, std::optional<std::int64_t> activityId = {})
{
    PreparedStatement query(connection, sql);
    if (activityId)
        query->bind(1, *activityId);
    query->executeStep();
    return query->getColumn(0).getInt64();
}

nlohmann::json picturesOf(SQLite::Database& connection, std::int64_t activityId, const SiteAddress& site)
{
    PreparedStatement rows(connection,
        "SELECT url, width, height FROM activity_pictures WHERE activity_id = ? ORDER BY position");
    rows->bind(1, activityId);
    auto pictures = nlohmann::json::array();
    while (rows->executeStep())
        pictures.push_back(PostPictures::entry(
            site.absolute(rows->getColumn(0).getString()), rows->getColumn(1).getInt(), rows->getColumn(2).getInt()));
    return pictures;
}

nlohmann::json activityOf(SQLite::Database& connection, std::int64_t activityId, const SiteAddress& site)
{
    PreparedStatement row(connection, "SELECT content FROM activities WHERE id = ?");
    row->bind(1, activityId);
    row->executeStep();
    return {
        { "Aid", activityId },
        { "Content", row->getColumn(0).getString() },
        { "Pic", picturesOf(connection, activityId, site) },
    };
}

nlohmann::json commentsOf(SQLite::Database& connection, std::int64_t activityId, std::int64_t page,
    const SiteAddress& site)
{
    PreparedStatement rows(connection,
        "SELECT posts.id, posts.content, posts.user_id, users.nickname, users.icon_url, posts.created_at "
        "FROM posts JOIN users ON users.id = posts.user_id "
        "WHERE posts.kind = 'comment' AND posts.activity_id = ? AND posts.hidden = 0 "
        "ORDER BY posts.id DESC LIMIT ? OFFSET ?");
    rows->bind(1, activityId);
    rows->bind(2, DailyActivities::kCommentsPerPage);
    rows->bind(3, Paging::offsetOf(page, DailyActivities::kCommentsPerPage));
    auto comments = nlohmann::json::array();
    while (rows->executeStep()) {
        const auto commentId = rows->getColumn(0).getInt64();
        comments.push_back({
            { "Id", commentId },
            { "Content", rows->getColumn(1).getString() },
            { "Pic", PostPictures::of(connection, commentId, site) },
            { "UserId", std::to_string(rows->getColumn(2).getInt64()) },
            { "UserNickName", rows->getColumn(3).getString() },
            { "UserPic", site.absolute(rows->getColumn(4).getString()) },
            { "Time", rows->getColumn(5).getInt64() },
        });
    }
    return comments;
}

constexpr const char* kCommentCount
    = "SELECT COUNT(*) FROM posts INDEXED BY posts_by_activity WHERE kind = 'comment' AND activity_id = ? AND hidden = 0";

}

nlohmann::json DailyActivities::page(SQLite::Database& connection, std::int64_t page, const SiteAddress& site)
{
    PreparedStatement rows(connection,
        std::string("SELECT activities.id, activities.title, activities.cover_url, (")
            + "SELECT COUNT(*) FROM posts INDEXED BY posts_by_activity "
              "WHERE kind = 'comment' AND activity_id = activities.id AND hidden = 0"
            + ") FROM activities ORDER BY sort_order, id LIMIT ? OFFSET ?");
    rows->bind(1, kActivitiesPerPage);
    rows->bind(2, Paging::offsetOf(page, kActivitiesPerPage));
    auto activities = nlohmann::json::array();
    while (rows->executeStep()) {
        activities.push_back({
            { "AtyId", rows->getColumn(0).getInt64() },
            { "AtyName", rows->getColumn(1).getString() },
            { "AtyPic", site.absolute(rows->getColumn(2).getString()) },
            { "AtyReply", rows->getColumn(3).getInt64() },
        });
    }
    return {
        { "CurPage", page },
        { "MaxPage", Paging::pageCount(countOf(connection, "SELECT COUNT(*) FROM activities"), kActivitiesPerPage) },
        { "Atys", std::move(activities) },
    };
}

std::optional<nlohmann::json> DailyActivities::detail(SQLite::Database& connection, std::int64_t activityId,
    std::int64_t page, const SiteAddress& site)
{
    if (!exists(connection, activityId))
        return std::nullopt;
    nlohmann::json body = {
        { "CurPage", page },
        { "MaxPage", Paging::pageCount(countOf(connection, kCommentCount, activityId), kCommentsPerPage) },
        { "Comment", commentsOf(connection, activityId, page, site) },
    };
    if (page == 1)
        body["Aty"] = activityOf(connection, activityId, site);
    return body;
}

bool DailyActivities::exists(SQLite::Database& connection, std::int64_t activityId)
{
    PreparedStatement query(connection, "SELECT 1 FROM activities WHERE id = ?");
    query->bind(1, activityId);
    return query->executeStep();
}

}
