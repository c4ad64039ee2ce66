#pragma once

// The signed-in user's profile as the account tab and the prize tab read it
// (body of "GetUserInfo"), on a connection the caller holds: "Id",
// "NickName", "Icon", "Bean" (the balance), "Log" (how many times beans came
// in), "Invite" (users who joined with this user's invitation), "isInvite"
// (1 when this user joined with someone's invitation), "InviteGold" and
// "GiftGold" (the beans an invitation and a first nickname earn), "MsgNum"
// and "MesNum" (the operator's messages the user has not read), "Help" and
// "GetStarsForAppstore" (the operator's help text and the store page for a
// review).

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace service {

class UserProfile {
public:
    // Nothing for a user that does not exist.
    static std::optional<nlohmann::json> load(SQLite::Database& connection, std::int64_t userId);
};

}
