/*
 * Builds the activity list and each activity's detail as JSON on the caller's connection. page
 * reads a slice of activities ordered by sort_order then id and pages them by a separate count.
 * detail finds the activity, which gives its last comment place, and pages comments back from that
 * place through commentsOf. On page 1 it adds the activity's own text and pictures from
 * picturesOf. Addresses are made absolute through the given SiteAddress.
 */
#include "domain/DailyActivities.h"

#include "domain/Paging.h"
#include "domain/PostPictures.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <optional>
#include <string>

namespace service {

namespace {

// The activity's pictures in their stored position order, each with its stored width and height.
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

// An activity as its detail needs it: its text, and the place of its last comment.
struct Activity {
    std::string content;
    // The activity's last comment place; it also sets the comment page count in detail.
    std::int64_t commentPlaces = 0;
};

// No row means no activity, and detail then returns nothing.
std::optional<Activity> activityNumbered(SQLite::Database& connection, std::int64_t activityId)
{
    PreparedStatement row(connection, "SELECT content, comment_places FROM activities WHERE id = ?");
    row->bind(1, activityId);
    if (!row->executeStep())
        return std::nullopt;
    return Activity { row->getColumn(0).getString(), row->getColumn(1).getInt64() };
}

// A page of the comments, newest first: those whose places the page's
// number names, counted back from the last place, found in the index of the
// places at the cost of the page however deep it lies.
nlohmann::json commentsOf(SQLite::Database& connection, std::int64_t activityId, std::int64_t lastPlace,
    std::int64_t page, const SiteAddress& site)
{
    auto comments = nlohmann::json::array();
    // With lastPlace 25 and an offset of 10 for page 2, highest is 15 and the page takes places 6
    // through 15, newest first.
    const auto highest = lastPlace - Paging::offsetOf(page, DailyActivities::kCommentsPerPage);
    // A page beyond the places returns an empty list without querying.
    if (highest <= 0)
        return comments;
    PreparedStatement rows(connection,
        "SELECT posts.id, posts.content, posts.user_id, users.nickname, users.icon_url, posts.created_at "
        "FROM posts INDEXED BY comments_in_place JOIN users ON users.id = posts.user_id "
        "WHERE posts.activity_id = ? AND posts.kind = 'comment' AND posts.place > ? AND posts.place <= ? "
        "AND posts.hidden = 0 ORDER BY posts.place DESC");
    rows->bind(1, activityId);
    rows->bind(2, highest - DailyActivities::kCommentsPerPage);
    rows->bind(3, highest);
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

}

nlohmann::json DailyActivities::page(SQLite::Database& connection, std::int64_t page, const SiteAddress& site)
{
    PreparedStatement rows(connection,
        "SELECT id, title, cover_url, comment_count FROM activities ORDER BY sort_order, id LIMIT ? OFFSET ?");
    rows->bind(1, kActivitiesPerPage);
    // This list uses LIMIT and OFFSET, so deeper pages cost more to skip.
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
    // MaxPage comes from a separate count of all activities, taken after the page's rows are read.
    PreparedStatement count(connection, "SELECT COUNT(*) FROM activities");
    count->executeStep();
    return {
        { "CurPage", page },
        { "MaxPage", Paging::pageCount(count->getColumn(0).getInt64(), kActivitiesPerPage) },
        { "Atys", std::move(activities) },
    };
}

std::optional<nlohmann::json> DailyActivities::detail(SQLite::Database& connection, std::int64_t activityId,
    std::int64_t page, const SiteAddress& site)
{
    const auto activity = activityNumbered(connection, activityId);
    if (!activity)
        return std::nullopt;
    nlohmann::json body = {
        { "CurPage", page },
        { "MaxPage", Paging::pageCount(activity->commentPlaces, kCommentsPerPage) },
        { "Comment", commentsOf(connection, activityId, activity->commentPlaces, page, site) },
    };
    // The activity itself is added only to page 1; later pages carry only comments.
    if (page == 1) {
        body["Aty"] = {
            { "Aid", activityId },
            { "Content", activity->content },
            { "Pic", picturesOf(connection, activityId, site) },
        };
    }
    return body;
}

bool DailyActivities::exists(SQLite::Database& connection, std::int64_t activityId)
{
    PreparedStatement query(connection, "SELECT 1 FROM activities WHERE id = ?");
    query->bind(1, activityId);
    // True when a row with that id exists.
    return query->executeStep();
}

}
