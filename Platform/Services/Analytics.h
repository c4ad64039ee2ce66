#pragma once

#include "Foundation/Value.h"
#include "Services/ServiceCall.h"

#include <string>
#include <vector>

// Stand-in for the client of an outside usage-analytics service: started once
// with the application's key, a report policy and a distribution channel, it
// collects the events the application logs. Nothing leaves the device and
// nothing is printed, whatever setLogEnabled() says (the key must never show
// in a log); every call is recorded for tests.
//
// Events logged before start() are dropped, as the real service drops them;
// they still appear in calls(). Main thread only.
namespace kit {

// When collected events are sent. The values are the service's own codes.
enum class AnalyticsReportPolicy : int { Realtime = 0, BatchAtLaunch = 1 };

class Analytics {
public:
    static constexpr const char* kMethodStart = "start";
    static constexpr const char* kMethodSetLogEnabled = "setLogEnabled";
    static constexpr const char* kMethodEvent = "event";

    struct Event {
        std::string identifier;
        Value attributes;
    };

    static Analytics& shared();
    static void resetShared();

    void start(const std::string& appKey, AnalyticsReportPolicy policy, const std::string& channelId);
    void setLogEnabled(bool enabled);
    void event(const std::string& identifier, const Value& attributes = {});

    const std::vector<ServiceCall>& calls() const { return calls_; }
    bool isStarted() const { return started_; }
    const std::string& appKey() const { return appKey_; }
    AnalyticsReportPolicy reportPolicy() const { return policy_; }
    const std::string& channelId() const { return channelId_; }
    bool isLogEnabled() const { return logEnabled_; }
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<ServiceCall> calls_;
    bool started_ = false;
    std::string appKey_;
    AnalyticsReportPolicy policy_ = AnalyticsReportPolicy::Realtime;
    std::string channelId_;
    bool logEnabled_ = false;
    std::vector<Event> events_;
};

}
