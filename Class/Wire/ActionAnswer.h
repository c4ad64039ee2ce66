#pragma once

#include "Wire/ServiceReply.h"

#include <optional>
#include <utility>
#include <variant>

// What the service's reply to one send of a user action that pays or
// stores the user's text (see ActionRequest) says of the action.
enum class ActionOutcome {
    // The service did it; the reply says what came of it.
    Done,
    // The service refused it: nothing was paid or stored.
    Refused,
    // No answer could be read (not JSON, a "flag" neither 1 nor 2, or a done
    // reply without what makes it one): the action may or may not have been
    // done. It stays under way, so that sending it again is the same action,
    // which the service answers with its first outcome.
    Unknown,
};

// A reply to a user action's send, read once: its outcome, what a Done
// reply says (`result`, present only then) and a refusal's code ("message"
// of a flag-2 reply, 0 otherwise). Every action's reader goes through
// read(), so that a refusal and an unreadable reply are told apart the same
// way for all of them.
template <class Result = std::monostate>
struct ActionAnswer {
    ActionOutcome outcome = ActionOutcome::Unknown;
    std::optional<Result> result;
    int code = 0;

    static ActionAnswer done(Result result)
    {
        return {.outcome = ActionOutcome::Done, .result = std::move(result), .code = 0};
    }
    static ActionAnswer refused(int code) { return {.outcome = ActionOutcome::Refused, .result = {}, .code = code}; }
    static ActionAnswer unknown() { return {}; }

    // "flag" 2 is Refused with its code, and anything but "flag" 1 Unknown;
    // a flag-1 reply is what `readDone` (ServiceReply → ActionAnswer) makes
    // of it, which may still find it refused or unreadable.
    template <class ReadDone>
    static ActionAnswer read(const ServiceReply& reply, ReadDone readDone)
    {
        if (reply.failed())
            return refused(reply.messageCode());
        if (!reply.succeeded())
            return unknown();
        return readDone(reply);
    }

    bool isUnknown() const { return outcome == ActionOutcome::Unknown; }
};
