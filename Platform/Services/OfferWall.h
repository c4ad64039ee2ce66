#pragma once

#include "Foundation/Error.h"
#include "Foundation/Value.h"
#include "Services/OfferWallDelegate.h"
#include "UI/Animated.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/View.h"
#include "UI/ViewController.h"
#include "UI/Window.h"

#include <memory>
#include <optional>
#include <string>

// Stand-in for one outside network's offer wall: the list of offers the
// network shows over the application, crediting the user the application
// names. A wall is made for a network with the identifiers the network
// issued, is given the user id and options, and is shown either modally
// from a controller (present) or as a view laid over another (showInView).
// Where the real wall would list offers, this one shows a plain screen with
// the network's code, the user id and a close button "关闭"; closing it
// returns control to the application. It never credits anyone.
//
// Everything a wall is given is recorded in AdNetworks::shared() under the
// wall's network, and a wall counts in AdNetworks' record from its creation
// (kMethodCreate). When showing, a wall with a delegate asks it for the
// application key (recorded with the show), for the user id when it was
// given none, and for a controller when it was given none (else it uses the
// key window's root controller). A wall whose network AdNetworks scripts to
// fail, or that finds nothing to show from, does not show: it keeps the
// error (lastError) and reports FailedToShow.
//
// While a wall shows, AdNetworks::shared() keeps it (showingWalls()), so the
// caller need not hold it; a wall shows at most once at a time. Closing it
// posts AdNetworks::kWallClosedNotification. Main thread only.
namespace kit {

class OfferWall : public std::enable_shared_from_this<OfferWall> {
public:
    static constexpr const char* kMethodCreate = "createWall";
    static constexpr const char* kMethodSetUserId = "setUserId";
    static constexpr const char* kMethodSetOption = "setOption";
    static constexpr const char* kMethodPresent = "present";
    static constexpr const char* kMethodShowInView = "showInView";
    static constexpr const char* kMethodClose = "close";
    static constexpr const char* kMethodSetFullScreenWindow = "setFullScreenWindow";
    static constexpr const char* kMethodFetchLastError = "fetchLastError";
    static constexpr const char* kCloseTitle = "关闭";
    static constexpr const char* kErrorDomain = "kit.OfferWall";
    static constexpr int kErrorCodeNotShown = 1;

    // `identifiers` is a dictionary of what the network issued (ids, keys).
    static std::shared_ptr<OfferWall> create(std::string network, Value identifiers = Value::dictionary());

    OfferWall(std::string network, Value identifiers, int number);

    const std::string& network() const { return network_; }
    // The wall's number in AdNetworks' record.
    int number() const { return number_; }
    const Value& identifiers() const { return identifiers_; }

    void setUserId(std::string userId);
    const std::string& userId() const { return userId_; }
    // A named setting of the client (points on, in-app store off, ...).
    void setOption(const std::string& name, Value value);
    Value option(const std::string& name) const { return options_[name]; }
    void setDelegate(std::weak_ptr<OfferWallDelegate> delegate) { delegate_ = std::move(delegate); }
    // The window a client covers when it shows full screen; the wall keeps
    // it weakly and the call is recorded with whether it was the key window.
    void setFullScreenWindow(const std::shared_ptr<Window>& window);
    std::shared_ptr<Window> fullScreenWindow() const { return fullScreenWindow_.lock(); }

    // Shows the wall modally over `presenter`; false when it does not show.
    bool present(std::shared_ptr<ViewController> presenter = nullptr, Animated animated = Animated::Yes);
    // Lays the wall over `container`, filling it; false when it does not show.
    bool showInView(const std::shared_ptr<View>& container);
    // The user closes the wall (its close button does this).
    void close();

    bool isShowing() const { return screen_ != nullptr; }
    // The wall's screen and its close button while it shows.
    const std::shared_ptr<ViewController>& screen() const { return screen_; }
    std::shared_ptr<Button> closeButton() const { return closeButton_; }
    const std::optional<Error>& lastError() const { return lastError_; }
    // The client's own question for why the last show failed, as clients
    // with a plain function interface are asked; the call is recorded.
    std::optional<Error> fetchLastError();

private:
    enum class Placement { Presented, InView };

    void record(const char* method, Value arguments = Value::dictionary());
    // Asks the delegate what the show needs and records the show; false
    // (after reporting the failure) when it cannot show.
    bool prepareToShow(const char* method);
    void makeScreen();
    void fail();
    void report(OfferWallEvent event);

    std::string network_;
    Value identifiers_;
    int number_;
    std::string userId_;
    Value options_ = Value::dictionary();
    std::weak_ptr<OfferWallDelegate> delegate_;
    std::weak_ptr<Window> fullScreenWindow_;
    std::shared_ptr<ViewController> screen_;
    std::shared_ptr<Button> closeButton_;
    Placement placement_ = Placement::Presented;
    std::optional<Error> lastError_;
};

}
