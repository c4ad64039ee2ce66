#pragma once

#include "Foundation/Value.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/ScreenRequests.h"
#include "UI/AlertView.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {
class Error;
}

// Loads the common questions from MyCenterUI/CommonQuestion and decides what
// their replies change: a reply with success replaces the entries and tells
// the list to draw them again; any other reply leaves them as they were. The
// first request shows the loading animation, every reply stops it.
// Time-outs follow the one rule (TimeoutRetry): two resends, then the
// shared network alert, whose button asks once more with the animation.
//
// Its requests end with the screen that shows the list (end()): from then on
// a reply, a time-out or the alert's button changes nothing, shows nothing
// and stops no loading animation but the one this feed started. The message
// centre owns the feed; a request's blocks keep the feed until the reply,
// and the feed tells the screen only through the block it was given, which
// holds the screen weakly. Main thread only.
class CommonQuestionFeed : public kit::AlertViewDelegate, public std::enable_shared_from_this<CommonQuestionFeed> {
public:
    using ArrivedBlock = std::function<void()>;

    static std::shared_ptr<CommonQuestionFeed> create(ArrivedBlock questionsArrived);
    explicit CommonQuestionFeed(ArrivedBlock questionsArrived);

    // Nothing has been asked for yet.
    bool isFirst() const { return isFirst_; }
    void request();
    // The screen left: whatever still comes for the request is let go.
    void end() { requests_.end(); }
    const std::vector<kit::Value>& entries() const { return entries_; }

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    void send();
    void takeReply(const std::optional<kit::Value>& questions);
    void handleFailure(const kit::Error& error);

    ArrivedBlock questionsArrived_;
    std::vector<kit::Value> entries_;
    bool isFirst_ = true;
    TimeoutRetry timeouts_;
    ScreenRequests requests_;
    // Shows the loading animation from the first request (or the network
    // alert's ask again) until a reply or the last time-out.
    LoadingClaim loading_;
};
