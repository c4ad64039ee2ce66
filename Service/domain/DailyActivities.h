#pragma once

// The daily activities of the activity centre and the users' comments on
// them. The list gives each activity's title, cover picture and number of
// comments, kActivitiesPerPage at a time in the operator's order. An
// activity's detail gives, on its first page, the activity's text and
// pictures (by address, with the size read from the picture when it was
// added), and on every page kCommentsPerPage of its comments, newest
// first, each with its photos (see PostPictures). The comments are numbered
// by their place among the activity's comments as they are written, and a
// page holds the places its number names counted back from the last one: it
// is found in the index of the places, at the cost of the page however deep
// it lies, and the counts are kept with the writes, so no read goes over
// the comments. Runs on a connection the caller holds.

#include "base/SiteAddress.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace service {

class DailyActivities {
public:
    static constexpr std::int64_t kActivitiesPerPage = 10;
    static constexpr std::int64_t kCommentsPerPage = 10;

    // {"CurPage", "MaxPage", "Atys": [{"AtyId", "AtyName", "AtyPic", "AtyReply"}]}.
    static nlohmann::json page(SQLite::Database& connection, std::int64_t page, const SiteAddress& site);

    // {"CurPage", "MaxPage", "Aty" (first page only): {"Aid", "Content",
    // "Pic"}, "Comment": [{"Id", "Content", "Pic", "UserNickName", "UserId",
    // "UserPic", "Time"}]}; nothing for an unknown activity.
    static std::optional<nlohmann::json> detail(SQLite::Database& connection, std::int64_t activityId,
        std::int64_t page, const SiteAddress& site);

    static bool exists(SQLite::Database& connection, std::int64_t activityId);
};

}
