/*
 * Records each client operation as a ServiceCall and stores what it was given, but answers only
 * the bind. The answer goes through the delegate on a later main-loop turn. answerBindWith and
 * neverAnswerBind script that answer. bindResponse builds it from the stored device token and from
 * the scripted or lazily drawn ids.
 */
#include "Services/PushChannel.h"

#include "Foundation/Dispatch.h"
#include "Foundation/Random.h"

namespace kit {

namespace {

// A 19-digit decimal identifier, as the channel's ids look.
std::string drawIdentifier()
{
    constexpr std::uint64_t kLowest = 1'000'000'000'000'000'000ULL;
    constexpr std::uint64_t kSpan = 9'000'000'000'000'000'000ULL;
    // The first draw is shifted up 32 bits and ORed with the second. kLowest plus the remainder by
    // kSpan lies in [10^18, 10^19 − 1], so the result always has 19 digits, and the largest sum
    // stays below 2^64.
    const std::uint64_t bits = (static_cast<std::uint64_t>(Random::next()) << 32) | Random::next();
    return std::to_string(kLowest + bits % kSpan);
}

}

PushChannel& PushChannel::shared()
{
    static PushChannel channel;
    return channel;
}

void PushChannel::resetShared()
{
    // Assigns a default-constructed client over the static instance, so recorded calls, token,
    // delegate, drawn ids and the scripted answer all return to their initial values, while
    // references taken from shared() stay valid.
    shared() = PushChannel();
}

void PushChannel::setupWithOptions(const Value& launchOptions)
{
    Value arguments = Value::dictionary();
    arguments.set("options", launchOptions);
    record(kMethodSetup, arguments);
    launchOptions_ = launchOptions;
}

void PushChannel::setDelegate(std::weak_ptr<PushChannelDelegate> delegate)
{
    Value arguments = Value::dictionary();
    // Only whether the delegate was alive at this call is recorded, not the delegate itself.
    arguments.set("present", !delegate.expired());
    record(kMethodSetDelegate, arguments);
    delegate_ = std::move(delegate);
}

void PushChannel::setTags(const std::vector<std::string>& tags)
{
    Value list = Value::list();
    for (const auto& tag : tags)
        list.append(tag);
    Value arguments = Value::dictionary();
    arguments.set("tags", list);
    record(kMethodSetTags, arguments);
    tags_ = tags;
}

void PushChannel::registerDeviceToken(const Bytes& deviceToken)
{
    Value arguments = Value::dictionary();
    arguments.set("token", deviceToken);
    record(kMethodRegisterDeviceToken, arguments);
    deviceToken_ = deviceToken;
}

void PushChannel::bindChannel()
{
    record(kMethodBind);
    // The call is recorded even when the bind is scripted never to answer.
    if (!answersBind_)
        return;
    // The response is built now and the delegate is captured as a weak pointer. So an
    // answerBindWith made before the turn does not change this answer, and a delegate released
    // before the turn receives nothing.
    dispatch::main([delegate = delegate_, response = bindResponse()] {
        if (auto receiver = delegate.lock())
            receiver->onMethod(kMethodBind, response);
    });
}

void PushChannel::answerBindWith(int errorCode, std::string userId, std::string channelId)
{
    answersBind_ = true;
    errorCode_ = errorCode;
    userId_ = std::move(userId);
    channelId_ = std::move(channelId);
}

void PushChannel::neverAnswerBind()
{
    answersBind_ = false;
}

void PushChannel::record(const char* method, Value arguments)
{
    calls_.push_back(ServiceCall{method, std::move(arguments)});
}

Value PushChannel::bindResponse()
{
    Value response = Value::dictionary();
    // The token check comes first, so a bind without a token draws no ids and reports only the
    // error code.
    if (deviceToken_.empty()) {
        response.set(kResponseErrorCodeKey, kErrorCodeNoDeviceToken);
        return response;
    }
    // Ids are drawn at the first answered bind and kept, so later binds report the same pair until
    // answerBindWith or resetShared replaces them.
    if (!userId_)
        userId_ = drawIdentifier();
    if (!channelId_)
        channelId_ = drawIdentifier();
    response.set(kResponseErrorCodeKey, errorCode_);
    response.set(kResponseUserIdKey, *userId_);
    response.set(kResponseChannelIdKey, *channelId_);
    return response;
}

}
