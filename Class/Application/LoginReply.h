#pragma once

#include "Foundation/Value.h"

// What a reply of the device login means. The service answers with a
// top-level "flag" and, for an accepted login, a "body" dictionary carrying
// a second "flag":
//
//   top "flag" 2                                   Locked
//   top "flag" 1, body a dictionary, body "flag"
//     1, 0, missing or null                        Succeeded (the body holds the session)
//     anything else                                Locked
//   top "flag" 1 without a body dictionary         Ignored: nothing in it to store
//   any other top "flag", or not JSON at all       Ignored
//
// Flags are read as the platform reads integers (a numeric text counts, null
// and nothing read as 0).
enum class LoginOutcome { Succeeded, Locked, Ignored };

class LoginReply {
public:
    static LoginReply parse(const kit::Bytes& data);

    LoginOutcome outcome() const { return outcome_; }
    // The body of a successful login; nothing otherwise.
    const kit::Value& body() const { return body_; }

private:
    LoginReply(LoginOutcome outcome, kit::Value body);

    LoginOutcome outcome_;
    kit::Value body_;
};
