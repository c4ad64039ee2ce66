#pragma once

#include <string>

// The two tracking addresses of an app task ("UrlJump" and "UrlVerify"),
// which the service hands out for outside advertising networks: each is
// posted to once when the user goes to install the task's application, with
// the body of a request without dictionary ("PARAM=(null)"). The reply and
// every failure are let go. Main thread.
class TrackingRequest {
public:
    static constexpr long kTimeOutSeconds = 10;

    // Posts to `address`; false, sending nothing, when it is empty or no
    // connection could be made for it.
    static bool send(const std::string& address);
};
