#pragma once

#include "Foundation/Value.h"
#include "Wire/ServiceReply.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// The renewal of a session the service ended. The service ends a session
// when its lifetime has run out or the operator locked the user, and refuses
// every request signed in with it ("flag" 2, "message" kSessionEndedCode).
// ServiceRequest hands such a refusal here instead of to its reader; the
// request is sent again under the session renew() gives, or read as the
// refusal it was when no new session came.
//
// The session is renewed by the application's login (setLogIn()), which
// tells every login's start and end, whoever started it: a request that meets
// the refusal while a login is under way waits for it, so one login serves
// every request that met it; one whose session a later login has replaced
// already goes again at once under the newer session; only when neither
// holds does renew() start a login. The login answers as it always does
// (time-outs retried, then the network alert; a locked account's alert), and
// a login that brings no session lets every waiting request read its
// refusal. A request sent again after a login it waited for reads the
// refusal if it meets it once more.
//
// A session that the service refused before it answered any request under it
// is not renewed: a fresh session refused at once tells that logging in
// again brings the same, and renewing it would log in without end. Main
// thread only.
class SessionRenewal {
public:
    static constexpr int kSessionEndedCode = -1003;

    enum class LoginEnd { NewSession, NoSession };
    // Starts a login; false when none could start.
    using LogIn = std::function<bool()>;
    // What renew() found: the session to send again under (nothing when no
    // new one came), and whether a login the request waited for brought it,
    // after which meeting the refusal again ends the request.
    struct Renewed {
        std::optional<kit::Value> session;
        bool afterLogin = false;
    };
    using Then = std::function<void(const Renewed& renewed)>;

    static SessionRenewal& shared();
    // Forgets the login, the requests waiting and the sessions seen, as a
    // new run of the program does.
    static void resetShared();

    // The reply says that the session the request carried has ended.
    static bool saysSessionEnded(const ServiceReply& reply);

    // How to log in; nothing renews a session until it is set.
    void setLogIn(LogIn logIn);
    // Every login's start and end, as the application sees them; a new
    // session has been stored in the settings store when `NewSession` ends it.
    void loginStarted();
    void loginEnded(LoginEnd end);

    // A request sent under `session` met the service's refusal: `then`
    // runs, at once or when the login under way has ended, as above.
    void renew(const kit::Value& session, Then then);
    // The service answered a request sent under `session` with anything but
    // that refusal.
    void answeredUnder(const kit::Value& session);

    bool isLoggingIn() const { return loginUnderWay_; }
    // The requests waiting for the login under way.
    std::size_t requestsWaiting() const { return waiting_.size(); }

private:
    void endWaiting(const std::optional<kit::Value>& session);

    LogIn logIn_;
    bool loginUnderWay_ = false;
    // The newest session until the service has answered a request under it.
    std::optional<kit::Value> untried_;
    std::vector<Then> waiting_;
};
