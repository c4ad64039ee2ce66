#pragma once

#include "LB_Utilities/TimeoutRetry.h"

#include <set>

// The rule by which a post's detail sends a reply and takes its answers,
// without the network. A time-out does not end a request, so the first
// attempt may still be stored and answered after it: a reply is sent again
// only as the very same request, as TimeoutRetry allows, and whichever answer of a reply comes first is shown,
// once. A transport error ends its attempt at once (the reply is given up,
// its text stays for another try); the time-out that follows it at its time
// changes nothing. The detail sends what start() and again() name and hands
// each outcome back with its attempt. Main thread only.
class ShowPostsReplySend {
public:
    struct Attempt {
        int reply = 0;
        int serial = 0;
    };
    enum class Failure { TimedOut, Other };
    enum class AfterFailure {
        Ignore,    // not the attempt under way, or its reply has been shown
        SendAgain, // send again(attempt)
        GiveUp,    // the reply is not sent again; sending ends
    };

    // A new reply: its first attempt; sending from now on.
    Attempt start();
    // The same reply sent again after a time-out.
    Attempt again(const Attempt& attempt);
    // An answer of `attempt` came: true when it is the first of its reply,
    // which then shows. Sending ends; the time-out count starts again.
    bool answered(const Attempt& attempt);
    AfterFailure failed(const Attempt& attempt, Failure failure);

    // A reply is on its way: the send button ignores taps.
    bool isSending() const { return sending_; }

private:
    Attempt next(int reply);

    int lastReply_ = 0;
    int lastSerial_ = 0;
    bool sending_ = false;
    // The replies shown and the attempts ended, by number.
    std::set<int> shown_;
    std::set<int> ended_;
    TimeoutRetry timeouts_;
};
