#include "Services/Analytics.h"

namespace kit {

Analytics& Analytics::shared()
{
    static Analytics analytics;
    return analytics;
}

void Analytics::resetShared()
{
    // The fresh instance is unstarted again, so events are dropped until the next start().
    shared() = Analytics();
}

void Analytics::start(const std::string& appKey, AnalyticsReportPolicy policy, const std::string& channelId)
{
    Value arguments = Value::dictionary();
    arguments.set("appKey", appKey);
    // The policy is recorded as its integer code.
    arguments.set("reportPolicy", static_cast<int>(policy));
    arguments.set("channelId", channelId);
    calls_.push_back(ServiceCall{kMethodStart, arguments});
    // A second start() is recorded again and overwrites key, policy and channel.
    started_ = true;
    appKey_ = appKey;
    policy_ = policy;
    channelId_ = channelId;
}

void Analytics::setLogEnabled(bool enabled)
{
    Value arguments = Value::dictionary();
    arguments.set("enabled", enabled);
    calls_.push_back(ServiceCall{kMethodSetLogEnabled, arguments});
    logEnabled_ = enabled;
}

void Analytics::event(const std::string& identifier, const Value& attributes)
{
    Value arguments = Value::dictionary();
    arguments.set("identifier", identifier);
    arguments.set("attributes", attributes);
    calls_.push_back(ServiceCall{kMethodEvent, arguments});
    if (started_)
        events_.push_back(Event{identifier, attributes});
}

}
