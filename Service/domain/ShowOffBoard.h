#pragma once

// The board of show-off posts as a user sees it, newest first, a page of
// kPostsPerPage at a time: the square (the approved posts of everybody,
// latest approval first) and a user's own list (all of the user's posts,
// in every state of their review). Another user's list holds only that
// user's approved posts, so a post under review or not approved is seen by
// its author alone; so is its detail. Each page carries the reader's show
// chances left and the rewards of the two kinds of photo. A post's detail
// lists its replies newest first, kRepliesPerPage at a time; the avatar of
// a reply is "UserPic" on the first page and "Upic" on later ones, as the
// client reads them. Runs on a connection the caller holds.

#include "base/SiteAddress.h"
#include "domain/PageMarks.h"
#include "domain/PageStarts.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace service {

// The numbers the client shows for the states of a post's review.
enum class ShowOffStatus { UnderReview = 1, NotApproved = 2, Approved = 3 };

struct ShowOffListQuery {
    std::int64_t readerId = 0;
    // 0 for the square.
    std::int64_t authorId = 0;
    std::int64_t page = 1;
    // The post the page starts after, in the list's order; nothing to find
    // the page by its number.
    std::optional<ListKey> after;
};

// A page of a list: the reply's body and the place of its last post in the
// list's order (nothing when the page is empty).
struct ShowOffPage {
    nlohmann::json body;
    std::optional<ListKey> last;
};

class ShowOffBoard {
public:
    static constexpr std::int64_t kPostsPerPage = 10;
    static constexpr std::int64_t kRepliesPerPage = 10;
    // The name shown for a reply the operator wrote.
    static constexpr const char* kOperatorName = "Marvik官方";

    // {"Uid", "ShowNum", "Gold1", "Gold2", "CurPage", "MaxPage", "CurNum"
    // (the posts of the whole list), "Shines"}; a page past the last has no
    // posts. A page that starts after a post is found in the list's index
    // from that post, at the cost of the page however deep it lies; a page
    // of the square found by its number is found from the nearest page
    // before it that `squareStarts` knows, and tells it where it begins.
    static ShowOffPage list(SQLite::Database& connection, const ShowOffListQuery& query, const SiteAddress& site,
        PageStarts& squareStarts);

    // {"CurPage", "MaxPage", "Shines" (first page only), "Comment"}; nothing
    // when there is no such post or the reader may not see it.
    static std::optional<nlohmann::json> detail(SQLite::Database& connection, std::int64_t readerId,
        std::int64_t postId, std::int64_t page, const SiteAddress& site);

    // Whether the post is on the square, where replies are taken.
    static bool isApproved(SQLite::Database& connection, std::int64_t postId);
};

}
