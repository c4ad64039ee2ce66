/*
 * Keeps one action's request and token across resends and, for OverRestart, mirrors the request
 * into a settings-store list so that resumePending can send it again after a restart. request()
 * builds a new request with a fresh token only when the action differs from the kept one, and
 * always applies the current session. answered() drops the stored entry and the kept request whose
 * token matches, and heard() calls it for any outcome but Unknown. The settings list is rewritten
 * whole on each change and removed when it is empty.
 */
#include "Wire/ActionRequest.h"

#include "Base/MyUserDefault.h"
#include "Foundation/Clock.h"
#include "Foundation/UserDefaults.h"
#include "Wire/RequestToken.h"
#include "Wire/ServiceReply.h"

#include <utility>

namespace {

// The settings key of the pending uploads: a list of {"Request", "Time"}.
constexpr const char* kPendingUploadsKey = "PendingUploads";
constexpr const char* kRequestKey = "Request";
constexpr const char* kTimeKey = "Time";

// Current time from kit::Clock, truncated, which is stored under Time and aged against
// kPendingSeconds.
long long now()
{
    return static_cast<long long>(kit::Clock::now());
}

std::string tokenOf(const ServiceRequest& request)
{
    // Reads the token that request() added under RequestToken::kKey.
    return request.dictionary()[RequestToken::kKey].stringValue();
}

std::string tokenOfPending(const kit::Value& pending)
{
    const auto request = ServiceRequest::fromStored(pending[kRequestKey]);
    // An entry whose stored request cannot be restored has no token to match.
    return request ? tokenOf(*request) : std::string();
}

// The pending uploads, with those `keep` refuses left out.
template <class Keep>
kit::Value keptUploads(Keep keep)
{
    kit::Value kept = kit::Value::list();
    // The list is read afresh each time, so every change starts from what is stored.
    const kit::Value stored = ActionRequest::pendingUploads();
    for (std::size_t index = 0; index < stored.size(); ++index) {
        if (keep(stored[index]))
            kept.append(stored[index]);
    }
    return kept;
}

void storePendingUploads(const kit::Value& uploads)
{
    auto& settings = kit::UserDefaults::standardUserDefaults();
    // An empty list removes the key, so pendingUploads() then returns nothing.
    if (uploads.size())
        settings.setObject(uploads, kPendingUploadsKey);
    else
        settings.removeObjectForKey(kPendingUploadsKey);
}

void forgetPending(const std::string& token)
{
    // Keeps every entry except those carrying `token`, which drops duplicates too.
    storePendingUploads(keptUploads([&token](const kit::Value& pending) { return tokenOfPending(pending) != token; }));
}

void keepPending(const ServiceRequest& request)
{
    kit::Value uploads = keptUploads([](const kit::Value&) { return true; });
    kit::Value pending = kit::Value::dictionary();
    pending.set(kRequestKey, request.stored());
    // The time of the first send, which resumePending ages to drop old entries.
    pending.set(kTimeKey, now());
    uploads.append(pending);
    storePendingUploads(uploads);
}

kit::Value session()
{
    return MyUserDefault::standardUserDefaults().getSid();
}

}

ActionRequest::ActionRequest(Keeping keeping)
    : keeping_(keeping)
{
}

ServiceRequest ActionRequest::request(const kit::Value& action, const Build& build)
{
    // The whole action is compared by value, e.g. the same task, step and picture bytes count as
    // the same action.
    if (!kept_ || !(kept_->action == action)) {
        kept_ = Kept{.action = action, .request = build().withParameter(RequestToken::kKey, RequestToken::make())};
        // An entry is stored only when a new request is built, so resends add none.
        if (keeping_ == Keeping::OverRestart)
            keepPending(kept_->request);
    }
    // The session is refreshed on every send; the stored copy keeps its old one, and resumePending
    // applies the session of its own moment.
    kept_->request = kept_->request.withSession(session());
    return kept_->request;
}

void ActionRequest::answered(const std::string& token)
{
    if (keeping_ == Keeping::OverRestart)
        forgetPending(token);
    // A late answer to an older token removes its stored entry but keeps the action under way.
    if (kept_ && tokenOf(kept_->request) == token)
        kept_.reset();
}

void ActionRequest::heard(const std::string& token, ActionOutcome outcome)
{
    if (outcome != ActionOutcome::Unknown)
        answered(token);
}

std::string ActionRequest::token() const
{
    return kept_ ? tokenOf(kept_->request) : std::string();
}

kit::Value ActionRequest::pendingUploads()
{
    return kit::UserDefaults::standardUserDefaults().objectForKey(kPendingUploadsKey);
}

bool ActionRequest::resumePending()
{
    // The cutoff is seven days back: an entry stored eight days ago is older than now − 604800 and
    // is dropped.
    const long long oldest = now() - kPendingSeconds;
    const kit::Value fresh =
        keptUploads([oldest](const kit::Value& pending) { return pending[kTimeKey].longLongValue() >= oldest; });
    // Stale entries are written out before anything is sent, so they are never sent again.
    storePendingUploads(fresh);
    bool resumed = false;
    for (std::size_t index = 0; index < fresh.size(); ++index) {
        const auto request = ServiceRequest::fromStored(fresh[index][kRequestKey]);
        if (!request)
            continue;
        const std::string token = tokenOf(*request);
        // Each entry goes under the new session and is forgotten only once the service answered;
        // an error leaves it for the next login.
        const auto connection = request->withSession(session()).sendReadInBackground(
            [](const ServiceReply& reply) { return reply.answered(); },
            [token](bool answered) {
                if (answered)
                    forgetPending(token);
            },
            [](const kit::Error&) {});
        // True when at least one connection was started.
        resumed = resumed || connection != nullptr;
    }
    return resumed;
}
