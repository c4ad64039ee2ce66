/*
 * Builds the LoginUI requests as JSON dictionaries and reads the login and push-token replies into
 * plain results. Requests that carry the session read "sid" from the settings store when they are
 * built, so a request built earlier carries whatever sid was stored then.
 */
#include "Wire/LoginUI.h"

#include "Base/MyUserDefault.h"

namespace {

constexpr int kBodyFlagSucceeded = 1;
constexpr int kBodyFlagUnset = 0;
// The vendor identifier's printed description ends in "> " and its text.
constexpr const char* kVendorDescriptionTail = " ";

// Only a value that is nothing becomes 0; any other value, of any kind, passes as it is.
kit::Value numberOrZero(const kit::Value& value)
{
    return value.isNothing() ? kit::Value(0) : value;
}

}

ServiceRequest LoginUI::login(const LoginRequest::Device& device, const std::string& channel,
                              const std::string& sign, const std::string& token)
{
    kit::Value request = kit::Value::dictionary();
    request.set("Mac", device.hardwareAddress);
    request.set("Version", device.buildVersion);
    request.set("mobel", device.model);
    request.set("chanal", channel);
    request.set("vindor", device.vendorIdentifier);
    request.set("sys_ver", device.systemVersion);
    request.set("uuid", kVendorDescriptionTail + device.vendorIdentifier);
    request.set("idfa", device.advertisingIdentifier);
    request.set("ouuid", device.sharedIdentifier);
    request.set("sign", sign);
    request.set("token", token);
    return ServiceRequest::json(kModule, "Login", std::move(request));
}

LoginUI::LoginResult LoginUI::readLogin(const ServiceReply& reply)
{
    // A top flag 2 locks without looking at the body.
    if (reply.failed())
        return {LoginOutcome::Locked, {}};
    if (!reply.succeeded())
        return {};
    kit::Value body = reply.body();
    if (!body.isDictionary())
        return {};
    // Only body flags 1 and 0 let the login through: a top flag 1 with body flag 3 is Locked, not
    // Ignored.
    const int bodyFlag = body["flag"].intValue();
    if (bodyFlag != kBodyFlagSucceeded && bodyFlag != kBodyFlagUnset)
        return {LoginOutcome::Locked, {}};
    // The whole body goes back, as the session to store.
    return {LoginOutcome::Succeeded, std::move(body)};
}

ServiceRequest LoginUI::scene(const kit::Value& useSeconds, const kit::Value& networkType,
                              const kit::Value& loginTime)
{
    kit::Value request = kit::Value::dictionary();
    request.set("timelong", numberOrZero(useSeconds));
    request.set("network", numberOrZero(networkType));
    // Unlike the two fields above, "logintime" has no default: it is sent as the store gave it.
    request.set("logintime", loginTime);
    request.set("sid", MyUserDefault::standardUserDefaults().getSid());
    return ServiceRequest::json(kModule, "Scene", std::move(request));
}

ServiceRequest LoginUI::setToken(const std::string& token, const std::string& md5Token,
                                 const std::string& pushUserId, const std::string& channel)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", MyUserDefault::standardUserDefaults().getSid());
    request.set("token", token);
    request.set("zotoken", md5Token);
    request.set("bPushId", pushUserId);
    request.set("chanal", channel);
    return ServiceRequest::json(kModule, "setToken", std::move(request));
}

bool LoginUI::readSetTokenAccepted(const ServiceReply& reply)
{
    // Read as an optional so that a missing "State" is not taken for the accepted state 0.
    const auto state = ServiceReply::optionalInteger(reply.body()["State"]);
    return state && *state == kTokenAcceptedState;
}
