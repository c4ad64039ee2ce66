/*
 * Turns the raw bytes of a device-login reply into a LoginOutcome, keeping the reply's "body"
 * dictionary only for a successful login. Every failure, from bytes that are not JSON to a missing
 * body, comes back with an empty body, so callers can test outcome() alone.
 */
#include "Application/LoginReply.h"

#include <string_view>

namespace {

constexpr int kFlagAccepted = 1;
constexpr int kFlagLocked = 2;
constexpr int kBodyFlagSucceeded = 1;
constexpr int kBodyFlagUnset = 0;

}

LoginReply::LoginReply(LoginOutcome outcome, kit::Value body)
    : outcome_(outcome)
    , body_(std::move(body))
{
}

LoginReply LoginReply::parse(const kit::Bytes& data)
{
    // The bytes are viewed in place as text for the JSON parser, with no copy, so the view lasts
    // only for this call.
    auto reply = kit::Value::parseJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!reply)
        return {LoginOutcome::Ignored, {}};
    const int flag = (*reply)["flag"].intValue();
    if (flag == kFlagLocked)
        return {LoginOutcome::Locked, {}};
    if (flag != kFlagAccepted)
        return {LoginOutcome::Ignored, {}};

    kit::Value body = (*reply)["body"];
    if (!body.isDictionary())
        return {LoginOutcome::Ignored, {}};
    const int bodyFlag = body["flag"].intValue();
    // A body flag other than 1 or 0 means locked even though the top level accepted the login.
    if (bodyFlag != kBodyFlagSucceeded && bodyFlag != kBodyFlagUnset)
        return {LoginOutcome::Locked, {}};
    return {LoginOutcome::Succeeded, std::move(body)};
}
