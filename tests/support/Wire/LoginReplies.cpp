/*
 * Builds the LoginUI replies. loginBody fills the standard user's fields from the header constants
 * and then applies the test's changes in order; login wraps that body in a success envelope.
 * updateOffer builds the nested update dictionary, and setToken the token answer.
 */
#include "support/Wire/LoginReplies.h"

#include "support/Wire/ServiceReplies.h"

std::string LoginReplies::login(Fields changes)
{
    return ServiceReplies::success(loginBody(changes));
}

kit::Value LoginReplies::loginBody(Fields changes)
{
    kit::Value body = kit::Value::dictionary();
    // The login body carries its own "flag" as well as the envelope's.
    body.set("flag", ServiceReplies::kSucceeded);
    body.set("sid", kSessionId);
    body.set("UserNickname", kNickname);
    body.set("InviteGold", kInviteGold);
    body.set("SetNameGold", kSetNameGold);
    body.set("UserId", kUserId);
    body.set("invcode", kInviteCode);
    body.set("signFreshTime", kSignFreshSeconds);
    body.set("viewFreshTime", kViewFreshSeconds);
    body.set("userIconUrl", "");
    body.set("BannerAD", 0);
    // Changes are applied after the defaults, so a key given in changes replaces the standard
    // value. If one key appears twice, the later pair wins.
    for (const auto& [key, value] : changes)
        body.set(key, value);
    return body;
}

kit::Value LoginReplies::updateOffer(int type, const std::string& version, double delaySeconds,
                                     const std::string& content, const std::string& address)
{
    kit::Value offer = kit::Value::dictionary();
    offer.set("Type", type);
    offer.set("Content", content);
    offer.set("Apk", address);
    offer.set("Ver", version);
    // The delay is sent as a number and may have a fraction.
    offer.set("Delay", delaySeconds);
    return offer;
}

std::string LoginReplies::setToken(int state)
{
    kit::Value body = kit::Value::dictionary();
    body.set("State", state);
    return ServiceReplies::success(body);
}
