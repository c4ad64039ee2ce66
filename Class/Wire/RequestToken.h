#pragma once

#include <string>

// The name of one user action that pays, charges or stores the user's text,
// sent as "RequestToken" with its request. The service does an action once
// and answers every later send of the same token with the first outcome, so
// a token is made once when the user acts and kept for every resend of that
// action (after a time-out, an error, or a restart with the action still
// pending); a new action gets a new token.
class RequestToken {
public:
    static constexpr const char* kKey = "RequestToken";
    static constexpr int kHexDigits = 32;

    // A new token of kHexDigits lower-case hexadecimal digits from kit::Random.
    static std::string make();
};
