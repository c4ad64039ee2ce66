/*
 * start() numbers replies and every attempt gets a new serial, so a resent reply keeps its number.
 * failed() marks the serial ended before deciding, so a second failure of one attempt is ignored.
 * answered() does not check ended serials, so a timed-out attempt's late answer still shows first.
 */
#include "Community/ShowPostsReplySend.h"

ShowPostsReplySend::Attempt ShowPostsReplySend::start()
{
    sending_ = true;
    return next(++lastReply_);
}

ShowPostsReplySend::Attempt ShowPostsReplySend::again(const Attempt& attempt)
{
    return next(attempt.reply);
}

ShowPostsReplySend::Attempt ShowPostsReplySend::next(int reply)
{
    return Attempt{.reply = reply, .serial = ++lastSerial_};
}

bool ShowPostsReplySend::answered(const Attempt& attempt)
{
    timeouts_.reset();
    // A second answer of a reply already shown changes nothing, and sending stays as it is.
    if (!shown_.insert(attempt.reply).second)
        return false;
    sending_ = false;
    return true;
}

ShowPostsReplySend::AfterFailure ShowPostsReplySend::failed(const Attempt& attempt, Failure failure)
{
    if (shown_.contains(attempt.reply) || !ended_.insert(attempt.serial).second)
        return AfterFailure::Ignore;
    if (failure == Failure::TimedOut && timeouts_.shouldRetryAfterTimeout())
        return AfterFailure::SendAgain;
    sending_ = false;
    return AfterFailure::GiveUp;
}
