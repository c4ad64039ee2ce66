#pragma once

// The module "ActivityUI": the activity centre's and the show-off board's
// requests.
//
// - "PostCommit": a comment on activity "AId" as an upload ("Content",
//   "Token_time", up to three JPEG photos; see CommunityUpload); answers
//   {"id", "Msg":{"message": the beans the comment earned}} with "message"
//   "ok".
// - "PostShowOrder": a show-off post as an upload ("Content", "Token_time",
//   photos, at least one); it waits for review, and needs a show chance
//   (CommunityPosts), else NoShowChance. Answers {"id"}.
//
// Every request needs a session.

#include "http/Dispatcher.h"

namespace service {

class ActivityUI {
public:
    static void registerIn(Dispatcher& dispatcher);
};

}
