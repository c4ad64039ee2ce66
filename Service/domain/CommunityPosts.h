#pragma once

// The community's posts that come with photos: comments on a daily activity
// and show-off posts of a prize received. A show-off post waits for the
// operator's review (it is stored hidden) and needs a show chance: each
// shipped order of goods sent by post gives one, and each show-off post
// takes one, unless the operator rejected it (see ShowOffReview): the user
// may then show the prize again. Runs on a connection the caller holds.

#include "store/UploadedImage.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>
#include <vector>

namespace service {

class CommunityPosts {
public:
    // The order type of goods sent by post (the database counts the chances
    // it gives as orders are written).
    static constexpr int kPostedGoodsOrderType = 4;

    // The new comment's id.
    static std::int64_t addComment(SQLite::Database& connection, std::int64_t userId, std::int64_t activityId,
        const std::string& text, const std::vector<UploadedImage>& photos, std::int64_t now);
    // The new post's id.
    static std::int64_t addShowOff(SQLite::Database& connection, std::int64_t userId, const std::string& text,
        const std::vector<UploadedImage>& photos, std::int64_t now);

    // Read from the count kept with the writes.
    static std::int64_t showChancesLeft(SQLite::Database& connection, std::int64_t userId);
};

}
