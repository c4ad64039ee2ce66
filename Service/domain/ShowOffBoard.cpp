#include "domain/ShowOffBoard.h"

#include "domain/CommunityPosts.h"
#include "domain/KeptCounts.h"
#include "domain/Paging.h"
#include "domain/PostPictures.h"
#include "domain/ShowOffReview.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <optional>
#include <string>

namespace service {

namespace {

constexpr const char* kStatusColumn
    = "CASE WHEN posts.hidden = 0 THEN 3 WHEN posts.reviewed_at IS NULL THEN 1 ELSE 2 END";

constexpr const char* kPostColumns = "posts.id, posts.content, posts.user_id, users.nickname, users.icon_url, "
                                     "posts.created_at, posts.reward, "
                                     "posts.reply_count, ";

enum class Shown { ApprovedOnly, EveryState };

// Which posts a list holds, as a condition on posts.
std::string listCondition(const ShowOffListQuery& query, Shown shown)
{
    std::string condition = "posts.kind = 'show'";
    if (query.authorId != 0)
        condition += " AND posts.user_id = :author";
    if (shown == Shown::ApprovedOnly)
        condition += " AND posts.hidden = 0";
    return condition;
}

Shown shownFor(const ShowOffListQuery& query)
{
    return query.authorId != 0 && query.authorId == query.readerId ? Shown::EveryState : Shown::ApprovedOnly;
}

void bindAuthor(SQLite::Statement& statement, const ShowOffListQuery& query)
{
    if (query.authorId != 0)
        statement.bind(":author", query.authorId);
}

std::int64_t countPosts(SQLite::Database& connection, const ShowOffListQuery& query)
{
    if (query.authorId == 0)
        return KeptCounts::total(connection, ListTotal::BoardPosts);
    PreparedStatement count(connection, "SELECT COUNT(*) FROM posts WHERE " + listCondition(query, shownFor(query)));
    bindAuthor(*count, query);
    count->executeStep();
    return count->getColumn(0).getInt64();
}

// The fields a post has on the board and in its detail, read from a row of kPostColumns and the status.
nlohmann::json postOf(SQLite::Database& connection, SQLite::Statement& row, const SiteAddress& site)
{
    const auto postId = row.getColumn(0).getInt64();
    return {
        { "Content", row.getColumn(1).getString() },
        { "Pic", PostPictures::of(connection, postId, site) },
        { "UserId", std::to_string(row.getColumn(2).getInt64()) },
        { "UserNickName", row.getColumn(3).getString() },
        { "UserPic", site.absolute(row.getColumn(4).getString()) },
        { "Time", row.getColumn(5).getInt64() },
        { "Gold", row.getColumn(6).getInt64() },
        { "ReplyNum", row.getColumn(7).getInt64() },
        { "Status", row.getColumn(8).getInt() },
    };
}

// The index that holds a list's posts in its order, with all a page needs to find them.
std::string indexOf(const ShowOffListQuery& query)
{
    return query.authorId == 0 ? "INDEXED BY posts_on_board" : "INDEXED BY posts_by_user";
}

// The square shows a post from the moment it was approved; a user's own list in the order of writing.
std::string orderOf(const ShowOffListQuery& query)
{
    return query.authorId == 0 ? "posts.shown_at DESC, posts.id DESC" : "posts.id DESC";
}

// Where a page's posts begin: right after a post of the list (nothing: at
// the list's top), past a number of posts from there.
struct PagePlace {
    std::optional<ListKey> after;
    std::int64_t skipped = 0;
};

// The posts after place.after in the list's order, as a condition on posts.
std::string afterCondition(const ShowOffListQuery& query, const PagePlace& place)
{
    if (!place.after)
        return "";
    return query.authorId == 0 ? " AND (posts.shown_at, posts.id) < (:afterTime, :afterId)" : " AND posts.id < :afterId";
}

// The page found by its number alone, from the list's top.
PagePlace fromTop(const ShowOffListQuery& query)
{
    return { std::nullopt, Paging::offsetOf(query.page, ShowOffBoard::kPostsPerPage) };
}

void bindPlace(SQLite::Statement& statement, const ShowOffListQuery& query, const PagePlace& place)
{
    if (place.after) {
        if (query.authorId == 0)
            statement.bind(":afterTime", place.after->time);
        statement.bind(":afterId", place.after->id);
    }
    statement.bind(":limit", ShowOffBoard::kPostsPerPage);
    statement.bind(":offset", place.skipped);
}

struct PostsOnPage {
    nlohmann::json posts = nlohmann::json::array();
    std::optional<ListKey> first;
    std::optional<ListKey> last;
};

// The page's posts are found first by their ids alone, read from the index
// of the list's order, so that the posts stepped over before the page cost
// an index step each and no read of their rows (from the list's top, or
// from the post the page's place starts after); only the page's own posts
// are then read.
PostsOnPage postsOf(SQLite::Database& connection, const ShowOffListQuery& query, const PagePlace& place,
    const SiteAddress& site)
{
    const std::string order = orderOf(query);
    PreparedStatement rows(connection,
        "WITH page AS MATERIALIZED (SELECT posts.id FROM posts " + indexOf(query) + " WHERE "
            + listCondition(query, shownFor(query)) + afterCondition(query, place)
            + " ORDER BY " + order + " LIMIT :limit OFFSET :offset) SELECT " + kPostColumns + kStatusColumn
            + ", posts.shown_at FROM page JOIN posts ON posts.id = page.id JOIN users ON users.id = posts.user_id"
              " ORDER BY " + order);
    bindAuthor(*rows, query);
    bindPlace(*rows, query, place);
    PostsOnPage page;
    while (rows->executeStep()) {
        auto post = postOf(connection, *rows, site);
        const auto postId = rows->getColumn(0).getInt64();
        post["ShId"] = postId;
        page.posts.push_back(std::move(post));
        page.last = ListKey { rows->getColumn(9).getInt64(), postId };
        if (!page.first)
            page.first = page.last;
    }
    return page;
}

// A page of the square found by its number: from the nearest page before it
// whose beginning is known in the board's present state, stepping over the
// posts between the two in the board's index; the page then tells where it
// begins (the first page begins at the top, which needs no telling).
PostsOnPage squarePageByNumber(SQLite::Database& connection, const ShowOffListQuery& query, const SiteAddress& site,
    PageStarts& squareStarts)
{
    const auto changes = KeptCounts::total(connection, ListTotal::BoardChanges);
    auto place = fromTop(query);
    if (const auto known = squareStarts.nearest(changes, query.page))
        place = { known->after, Paging::offsetOf(query.page - known->page + 1, ShowOffBoard::kPostsPerPage) };
    auto page = postsOf(connection, query, place, site);
    if (page.first && query.page > 1)
        squareStarts.remember(changes, query.page, *page.first);
    return page;
}

// The page's posts: after the post it continues after, or found by its number.
PostsOnPage pageOf(SQLite::Database& connection, const ShowOffListQuery& query, const SiteAddress& site,
    PageStarts& squareStarts)
{
    if (query.after)
        return postsOf(connection, query, { query.after, 0 }, site);
    if (query.authorId == 0)
        return squarePageByNumber(connection, query, site, squareStarts);
    return postsOf(connection, query, fromTop(query), site);
}

struct VisiblePost {
    nlohmann::json fields;
    std::int64_t replies = 0;
};

std::optional<VisiblePost> visiblePost(SQLite::Database& connection, std::int64_t readerId, std::int64_t postId,
    const SiteAddress& site)
{
    PreparedStatement row(connection,
        std::string("SELECT ") + kPostColumns + kStatusColumn
            + " FROM posts JOIN users ON users.id = posts.user_id "
              "WHERE posts.id = :post AND posts.kind = 'show' AND (posts.hidden = 0 OR posts.user_id = :reader)");
    row->bind(":post", postId);
    row->bind(":reader", readerId);
    if (!row->executeStep())
        return std::nullopt;
    auto fields = postOf(connection, *row, site);
    fields["ShineId"] = postId;
    return VisiblePost { std::move(fields), row->getColumn(7).getInt64() };
}

// A page of the post's `replyCount` replies, newest first, found by their place among them.
nlohmann::json repliesOf(SQLite::Database& connection, std::int64_t postId, std::int64_t replyCount, std::int64_t page,
    const SiteAddress& site)
{
    PreparedStatement rows(connection,
        "SELECT replies.id, replies.content, replies.user_id, users.nickname, users.icon_url, replies.created_at "
        "FROM replies LEFT JOIN users ON users.id = replies.user_id WHERE replies.post_id = ? AND replies.place <= ? "
        "ORDER BY replies.place DESC LIMIT ?");
    rows->bind(1, postId);
    rows->bind(2, replyCount - Paging::offsetOf(page, ShowOffBoard::kRepliesPerPage));
    rows->bind(3, ShowOffBoard::kRepliesPerPage);
    const char* avatarKey = page == 1 ? "UserPic" : "Upic";
    auto replies = nlohmann::json::array();
    while (rows->executeStep()) {
        const bool byOperator = rows->getColumn(2).isNull();
        replies.push_back({
            { "Id", rows->getColumn(0).getInt64() },
            { "Content", rows->getColumn(1).getString() },
            { "UserId", byOperator ? std::string() : std::to_string(rows->getColumn(2).getInt64()) },
            { "UserNickName", byOperator ? std::string(ShowOffBoard::kOperatorName) : rows->getColumn(3).getString() },
            { avatarKey, site.absolute(rows->getColumn(4).getString()) },
            { "Time", rows->getColumn(5).getInt64() },
        });
    }
    return replies;
}

}

ShowOffPage ShowOffBoard::list(SQLite::Database& connection, const ShowOffListQuery& query, const SiteAddress& site,
    PageStarts& squareStarts)
{
    const auto total = countPosts(connection, query);
    auto page = pageOf(connection, query, site, squareStarts);
    nlohmann::json body = {
        { "Uid", std::to_string(query.authorId) },
        { "ShowNum", std::max<std::int64_t>(0, CommunityPosts::showChancesLeft(connection, query.readerId)) },
        { "Gold1", ShowOffReview::rewardFor(connection, ShowOffPhoto::WithOwner) },
        { "Gold2", ShowOffReview::rewardFor(connection, ShowOffPhoto::PrizeAlone) },
        { "CurPage", query.page },
        { "MaxPage", Paging::pageCount(total, kPostsPerPage) },
        { "CurNum", total },
        { "Shines", std::move(page.posts) },
    };
    return { std::move(body), page.last };
}

std::optional<nlohmann::json> ShowOffBoard::detail(SQLite::Database& connection, std::int64_t readerId,
    std::int64_t postId, std::int64_t page, const SiteAddress& site)
{
    auto post = visiblePost(connection, readerId, postId, site);
    if (!post)
        return std::nullopt;
    nlohmann::json body = {
        { "CurPage", page },
        { "MaxPage", Paging::pageCount(post->replies, kRepliesPerPage) },
        { "Comment", repliesOf(connection, postId, post->replies, page, site) },
    };
    if (page == 1)
        body["Shines"] = std::move(post->fields);
    return body;
}

bool ShowOffBoard::isApproved(SQLite::Database& connection, std::int64_t postId)
{
    PreparedStatement query(connection, "SELECT 1 FROM posts WHERE id = ? AND kind = 'show' AND hidden = 0");
    query->bind(1, postId);
    return query->executeStep();
}

}
