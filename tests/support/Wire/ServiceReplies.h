#pragma once

#include "Foundation/Value.h"

#include <string>

// The JSON text of the service's reply envelope, for tests that script the
// service: {"flag":1,"body":...} when a request succeeded, {"flag":2,
// "message":...} when the service refused it. The builders of one module's
// replies (LoginReplies, ...) put their bodies into these.
class ServiceReplies {
public:
    static constexpr int kSucceeded = 1;
    static constexpr int kRefused = 2;

    // Flag 1 and `body`; without a body, flag 1 alone.
    static std::string success(const kit::Value& body);
    static std::string success();
    // Flag 2 and the service's code or message.
    static std::string failure(const kit::Value& message);
};
