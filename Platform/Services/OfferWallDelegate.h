#pragma once

#include <memory>
#include <string>

// What an offer wall's client asks the application and tells it. Every
// operation is optional: a question left unanswered gives "" or nullptr, and
// the reports are ignored unless overridden. Main thread.
namespace kit {

class OfferWall;
class ViewController;

enum class OfferWallEvent { Shown, Dismissed, FailedToShow };

class OfferWallDelegate {
public:
    virtual ~OfferWallDelegate() = default;

    // The application key the network issued, asked by clients that check it
    // against the one they were started with.
    virtual std::string offerWallApplicationKey(OfferWall& /*wall*/) { return {}; }
    // The user the wall credits, asked when the wall was given none.
    virtual std::string offerWallUserId(OfferWall& /*wall*/) { return {}; }
    // The controller to show the wall from, asked when the wall was given none.
    virtual std::shared_ptr<ViewController> offerWallViewController(OfferWall& /*wall*/) { return nullptr; }

    virtual void offerWallDidReport(OfferWall& /*wall*/, OfferWallEvent /*event*/) {}
};

}
