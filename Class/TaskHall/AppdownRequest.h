#pragma once

#include "Foundation/Value.h"

// The download report of an app task: each time the user is offered a task's
// application for installing, QuenmoorUI/Appdown tells the service, with the
// session, the task's id as a number and the status "0". Nothing is shown and
// nothing is retried; the reply and every failure are let go. Main thread.
class AppdownRequest {
public:
    static constexpr long kTimeOutSeconds = 10;
    static constexpr const char* kModule = "QuenmoorUI";
    static constexpr const char* kMethod = "Appdown";

    // {"sid": the session, "Tid": appId, "Status": "0"}.
    static kit::Value requestFor(int appId);
    static void send(const kit::Value& request);
};
