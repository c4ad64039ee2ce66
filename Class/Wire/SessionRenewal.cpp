/*
 * Keeps one shared renewal state on the main thread. renew() answers at once when it can: with
 * nothing for a refused session still marked untried, or with a newer session already in the
 * store. Otherwise it queues the callback and starts a login unless one is running. loginEnded()
 * releases every queued callback, with the stored session or with nothing, and answeredUnder()
 * clears the untried mark once the service accepts that session.
 */
#include "Wire/SessionRenewal.h"

#include "Base/MyUserDefault.h"

#include <utility>

namespace {

kit::Value storedSession()
{
    return MyUserDefault::standardUserDefaults().getSid();
}

}

SessionRenewal& SessionRenewal::shared()
{
    static SessionRenewal renewal;
    return renewal;
}

void SessionRenewal::resetShared()
{
    shared() = SessionRenewal();
}

bool SessionRenewal::saysSessionEnded(const ServiceReply& reply)
{
    return reply.failed() && reply.messageCode() == kSessionEndedCode;
}

void SessionRenewal::setLogIn(LogIn logIn)
{
    logIn_ = std::move(logIn);
}

void SessionRenewal::loginStarted()
{
    loginUnderWay_ = true;
}

void SessionRenewal::loginEnded(LoginEnd end)
{
    loginUnderWay_ = false;
    if (end == LoginEnd::NoSession) {
        endWaiting(std::nullopt);
        return;
    }
    // Marked untried before the waiters run, so a resend refused again under this session gets
    // nothing from renew().
    untried_ = storedSession();
    endWaiting(*untried_);
}

void SessionRenewal::renew(const kit::Value& session, Then then)
{
    if (untried_ && *untried_ == session) {
        then({.session = std::nullopt, .afterLogin = false});
        return;
    }
    // A later login already stored a different session, so the request goes again under it without
    // another login.
    if (const kit::Value newer = storedSession(); !(newer == session)) {
        then({.session = newer, .afterLogin = false});
        return;
    }
    waiting_.push_back(std::move(then));
    if (loginUnderWay_)
        return;
    // If the login cannot start, it ends at once with no session, releasing this waiter and every
    // earlier one.
    loginUnderWay_ = true;
    if (!logIn_ || !logIn_())
        loginEnded(LoginEnd::NoSession);
}

void SessionRenewal::answeredUnder(const kit::Value& session)
{
    if (untried_ && *untried_ == session)
        untried_.reset();
}

// The waiting list is taken first: a request sent again may meet the
// refusal once more and come back here.
void SessionRenewal::endWaiting(const std::optional<kit::Value>& session)
{
    std::vector<Then> waiting = std::move(waiting_);
    waiting_.clear();
    for (const Then& then : waiting)
        then({.session = session, .afterLogin = true});
}
