#pragma once

// The invitation programme: the ways a user invites friends (the operator's
// texts, each with the user's own link), what inviting has brought the user
// so far, and the shares of invitations that clients report.
//
// A user's link is the site address (setting "invite_site_url") with the
// user's invitation code; a "{url}" in a method's text becomes that link.
// The friends invited are the users whose "invited_by" is the user; the
// beans earned are the user's bean-log lines of the invitation reasons, so
// they are what the ledger really paid. The rewards shown are the settings
// "invite_gold" (a friend's installation) and "invite_task_gold" (a friend's
// first task). A reported share changes no balance: it is only recorded.
//
// Every function runs inside the caller's transaction (Database::read or
// Database::write).

#include "base/SiteAddress.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace service {

class InviteProgram {
public:
    static constexpr const char* kUrlPlaceholder = "{url}";
    // The bean-log reasons of the invitation rewards.
    static constexpr const char* kInstallReason = "invite_install";
    static constexpr const char* kTaskReason = "invite_task";

    // {"Info", "Method": [{"Output", "Pic" (left out when none, else at the
    // service's own address), "Url"}], "FriendNum", "FriendGold", "YGold",
    // "TGold"}; nothing for an unknown user.
    static std::optional<nlohmann::json> info(SQLite::Database& connection, const SiteAddress& site,
                                              std::int64_t userId);

    // The user's invitation link.
    static std::string linkFor(SQLite::Database& connection, std::int64_t userId);

    // Records a share of state 0 (started) or 1 (done) to `platform` (empty
    // when the client named none).
    static void recordShare(SQLite::Database& connection, std::int64_t userId, const std::string& platform,
                            int state, std::int64_t now);
    static std::int64_t shareCount(SQLite::Database& connection, std::int64_t userId);
};

}
