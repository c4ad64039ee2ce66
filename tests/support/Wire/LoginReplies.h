#pragma once

#include "Foundation/Value.h"

#include <initializer_list>
#include <string>
#include <utility>

// Replies of the LoginUI module for tests that script the service: the
// login of a known user, an update offer inside it, and the answer to a push
// token. Each gives the JSON text the service would send.
//
//   service.reply("LoginUI", "Login", LoginReplies::login({{"BannerAD", 1}}));
//   service.reply("LoginUI", "Login", LoginReplies::login({{"Update", LoginReplies::updateOffer(1, "9.9", 60)}}));
class LoginReplies {
public:
    using Fields = std::initializer_list<std::pair<std::string, kit::Value>>;

    // The user the standard login names.
    static constexpr const char* kSessionId = "s-1";
    static constexpr const char* kNickname = "小明";
    static constexpr const char* kUserId = "7";
    static constexpr const char* kInviteCode = "M100007";
    static constexpr int kInviteGold = 50;
    static constexpr int kSetNameGold = 20;
    static constexpr int kSignFreshSeconds = 30;
    static constexpr int kViewFreshSeconds = 60;

    static constexpr const char* kOfferContent = "修复了一些问题";
    static constexpr const char* kOfferAddress = "https://example.com/zomarvik.ipa";

    // A successful login of the standard user: session, nickname, gold for
    // inviting and for naming, refresh times, no avatar, no banner; `changes`
    // replace or add body fields (a field given nothing is left out).
    static std::string login(Fields changes = {});
    // The body of that login, to change further.
    static kit::Value loginBody(Fields changes = {});

    // The update offer a login may carry ("Update"): its type (1 forced,
    // else optional), version, delay before the prompt, text and address.
    static kit::Value updateOffer(int type, const std::string& version, double delaySeconds,
                                  const std::string& content = kOfferContent,
                                  const std::string& address = kOfferAddress);

    // The answer to a push token: accepted when `state` is 1.
    static std::string setToken(int state);
};
