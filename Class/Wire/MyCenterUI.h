#pragma once

#include "Foundation/Value.h"
#include "Wire/ServiceReply.h"
#include "Wire/ServiceRequest.h"

#include <optional>

// The wire of the web service's MyCenterUI module, the account's: the
// user's profile (GetUserInfo), of which the prize tab reads the bean
// balance. Every request carries "sid", taken from the session store when it
// is built.
class MyCenterUI {
public:
    static constexpr const char* kModule = "MyCenterUI";
    // The user whose profile GetUserInfo asks for: "0", the signed-in one.
    static constexpr const char* kSignedInUserId = "0";

    // GetUserInfo: {"sid", "Id": "0"}.
    static ServiceRequest getUserInfo();
    // A profile reply with flag 1: its body as it came, and "Bean" (the
    // balance) when the body carries one. Nothing for any other reply.
    struct UserInfo {
        kit::Value body;
        std::optional<long long> bean;
    };
    static std::optional<UserInfo> readGetUserInfo(const ServiceReply& reply);
};
