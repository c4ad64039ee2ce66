#pragma once

// The operator's review of a show-off post and the beans the board pays. A
// post waits for review hidden; approving shows it on the square and pays
// its author the reward for the kind of photo it has (the settings
// "show_gold_together" for the user with the prize, "show_gold_alone" for
// the prize alone) through the BeanLedger; rejecting keeps it hidden and
// gives the author's show chance back. A post is reviewed once: a second
// review, also one racing the first, is refused and pays nothing. Runs
// inside the caller's write transaction.

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace service {

enum class ShowOffPhoto { WithOwner, PrizeAlone };

enum class ReviewRefusal { UnknownPost, AlreadyReviewed };

struct ApprovedPost {
    std::int64_t authorId = 0;
    std::int64_t beans = 0;
};

// A show-off post waiting for review, as the operator's list shows it.
struct PendingPost {
    std::int64_t postId = 0;
    std::int64_t authorId = 0;
    std::int64_t postedAt = 0;
    std::string text;
    std::int64_t pictures = 0;
};

class ShowOffReview {
public:
    static constexpr const char* kTogetherSetting = "show_gold_together";
    static constexpr const char* kAloneSetting = "show_gold_alone";
    // The beans of a user's first reply to a post.
    static constexpr const char* kReplySetting = "show_reply_beans";

    static std::int64_t rewardFor(SQLite::Database& connection, ShowOffPhoto photo);
    static std::int64_t replyReward(SQLite::Database& connection);

    static std::variant<ApprovedPost, ReviewRefusal> approve(SQLite::Database& connection, std::int64_t postId,
        ShowOffPhoto photo, std::int64_t now);
    // The author of the rejected post.
    static std::variant<std::int64_t, ReviewRefusal> reject(SQLite::Database& connection, std::int64_t postId,
        std::int64_t now);

    // The posts waiting for review, the oldest first.
    static std::vector<PendingPost> pending(SQLite::Database& connection);
};

}
