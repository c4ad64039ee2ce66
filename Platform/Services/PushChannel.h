#pragma once

#include "Foundation/Value.h"
#include "Services/PushChannelDelegate.h"
#include "Services/ServiceCall.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Stand-in for the client of an outside push channel: the program sets it up
// at launch, gives it tags and the device token, and asks it to bind the
// device; the channel answers the bind with a user id and a channel id under
// which its server can reach this device. Only the bind answers, on the next
// turn of the main loop, through the delegate's onMethod(kMethodBind,
// response); the other operations are recorded and take effect at the bind.
//
// There is no server: every call is recorded (calls()), and the bind's answer
// is scripted. By default it succeeds (error code 0) with a user id and a
// channel id drawn once per run from kit::Random, 19 decimal digits each. A
// bind before any device token was registered always fails with
// kErrorCodeNoDeviceToken. Tests choose the answer:
//
//   PushChannel::shared().answerBindWith(0, "6100000000000000001", "4000000000000000001");
//   PushChannel::shared().neverAnswerBind();
//
// Main thread only.
namespace kit {

class PushChannel {
public:
    // Operation names, as recorded and as reported to the delegate.
    static constexpr const char* kMethodSetup = "setup";
    static constexpr const char* kMethodSetDelegate = "setDelegate";
    static constexpr const char* kMethodSetTags = "setTags";
    static constexpr const char* kMethodRegisterDeviceToken = "registerDeviceToken";
    static constexpr const char* kMethodBind = "bind";

    // Keys of the bind's response dictionary.
    static constexpr const char* kResponseErrorCodeKey = "error_code";
    static constexpr const char* kResponseUserIdKey = "user_id";
    static constexpr const char* kResponseChannelIdKey = "channel_id";

    static constexpr int kErrorCodeNone = 0;
    static constexpr int kErrorCodeNoDeviceToken = 30602;

    static PushChannel& shared();
    // Back to a fresh client with the default answer; for tests.
    static void resetShared();

    // --- The client's operations -----------------------------------------
    void setupWithOptions(const Value& launchOptions);
    void setDelegate(std::weak_ptr<PushChannelDelegate> delegate);
    void setTags(const std::vector<std::string>& tags);
    void registerDeviceToken(const Bytes& deviceToken);
    void bindChannel();

    // --- What it was given -------------------------------------------------
    const std::vector<ServiceCall>& calls() const { return calls_; }
    bool isSetUp() const { return launchOptions_.has_value(); }
    Value launchOptions() const { return launchOptions_.value_or(Value()); }
    std::vector<std::string> tags() const { return tags_; }
    Bytes deviceToken() const { return deviceToken_; }

    // --- Scripting -----------------------------------------------------------
    void answerBindWith(int errorCode, std::string userId, std::string channelId);
    void neverAnswerBind();

private:
    void record(const char* method, Value arguments = Value::dictionary());
    Value bindResponse();

    std::vector<ServiceCall> calls_;
    std::optional<Value> launchOptions_;
    std::weak_ptr<PushChannelDelegate> delegate_;
    std::vector<std::string> tags_;
    Bytes deviceToken_;

    bool answersBind_ = true;
    int errorCode_ = kErrorCodeNone;
    std::optional<std::string> userId_;
    std::optional<std::string> channelId_;
};

}
