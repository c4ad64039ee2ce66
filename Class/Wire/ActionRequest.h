#pragma once

#include "Foundation/Value.h"
#include "Wire/ActionAnswer.h"
#include "Wire/ServiceRequest.h"

#include <functional>
#include <optional>
#include <string>

// The request of a screen's user action that pays, charges or stores the
// user's text, named by a RequestToken for all its sends. The screen names
// the action (what the user asked for: the card, the bet, the typed text and
// photos) each time it sends; while the last action has had no answer and
// the screen sends the same action again (after a time-out or an error), it
// gets the request of the first send again, random fields and token alike,
// under the session of the moment; a different action, or any action after
// the screen heard the answer to the action under way (answered() with its
// token), is built anew under a new token. A late answer to an earlier action
// ends nothing: the action under way keeps its token for its resends. A
// reply that could not be read is no answer (heard() with Unknown): the
// action stays under way, and the user, told so by tellUnknown(), may try
// again as the same action (the screens tell the user so, ActionNotice).
//
// An upload kept OverRestart is also kept among the pending uploads of the
// settings store from its first send until its answer, so one whose answer
// never came outlives the screen and the program: resumePending(), which the
// application calls after each login, sends every pending upload again with
// its token under the new session and forgets it once the service answered.
// One left pending
// longer than kPendingSeconds is dropped rather than sent. Main thread.
class ActionRequest {
public:
    enum class Keeping { WhileShown, OverRestart };
    using Build = std::function<ServiceRequest()>;

    static constexpr long long kPendingSeconds = 7 * 24 * 60 * 60;

    explicit ActionRequest(Keeping keeping = Keeping::WhileShown);

    // The request to send for `action`, as above; `build` makes a new one.
    ServiceRequest request(const kit::Value& action, const Build& build);
    // The service answered the send that carried `token` (done or refused):
    // it is no longer pending, and when it is the action under way, the next
    // send is a new action.
    void answered(const std::string& token);
    // The reply to the send that carried `token` was read as `outcome`: Done
    // and Refused are an answer, as answered(); Unknown leaves the action
    // under way, so that its next send goes under the same token.
    void heard(const std::string& token, ActionOutcome outcome);

    // The token of the action under way; empty when none.
    std::string token() const;

    // Sends every pending upload again, as above; true when one went.
    static bool resumePending();
    // The uploads whose answer has not come, as the settings store keeps
    // them: a list of {"Request": the stored request, "Time"}; nothing when
    // there are none.
    static kit::Value pendingUploads();

private:
    struct Kept {
        kit::Value action;
        ServiceRequest request;
    };
    Keeping keeping_;
    std::optional<Kept> kept_;
};
