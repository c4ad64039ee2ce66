#pragma once

#include "Foundation/Clock.h"
#include "Foundation/Value.h"

#include <functional>
#include <memory>
#include <string>

class AsynURLConnection;

// The daily sign-in of a task application, QuenmoorUI/SetSign: the app id,
// the session and "Sign", the MD5 of the app id, today's date as "yyyyMMdd"
// in the device's time zone, and the sign-in constant that the client and
// the service share (AppConfig::signInKey()). Only an accepted sign-in ("flag"
// 1) is acted on; any other reply and every failure are let go, so the
// counted seconds stay and the next activation tries again. Main thread.
class SetSignRequest {
public:
    static constexpr long kTimeOutSeconds = 10;
    static constexpr const char* kModule = "QuenmoorUI";
    static constexpr const char* kMethod = "SetSign";

    static std::string signFor(const std::string& appId, kit::Clock::TimePoint moment);
    // {"AppId": appId, "sid": the session, "Sign": signFor(appId, moment)}.
    static kit::Value requestFor(const std::string& appId, kit::Clock::TimePoint moment);

    // Sends the sign-in of now; `accepted` runs on the main thread once the
    // service accepted it. The reply is read on a background queue. Gives the
    // client while it loads, nothing when no connection could be made.
    static std::shared_ptr<AsynURLConnection> send(const std::string& appId, std::function<void()> accepted);
};
