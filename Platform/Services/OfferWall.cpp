#include "Services/OfferWall.h"

#include "Graphics/Font.h"
#include "Services/AdNetworks.h"
#include "UI/Screen.h"
#include "UI/Window.h"

namespace kit {

namespace {

constexpr double kBarHeight = 64;
constexpr double kPiecesTop = 20;
constexpr double kPieceHeight = 44;
constexpr double kCloseWidth = 60;
constexpr double kMarginPoints = 10;
constexpr double kTitleFontSize = 17;
constexpr double kTextFontSize = 14;
constexpr Color kBarColor = Color::rgb(60, 60, 60);

std::shared_ptr<ViewController> keyWindowRootController()
{
    const auto window = Screen::main().keyWindow();
    // Null when there is no key window or its root controller is not a ViewController.
    return window ? std::dynamic_pointer_cast<ViewController>(window->rootController()) : nullptr;
}

}

std::shared_ptr<OfferWall> OfferWall::create(std::string network, Value identifiers)
{
    // The counter is shared with banners, so numbers are unique across both kinds.
    auto wall = std::make_shared<OfferWall>(std::move(network), std::move(identifiers),
                                            AdNetworks::shared().nextObjectNumber());
    // Identifiers that are not a dictionary are stored as given but recorded as an empty
    // dictionary.
    Value arguments = wall->identifiers_.isDictionary() ? wall->identifiers_ : Value::dictionary();
    wall->record(kMethodCreate, arguments);
    return wall;
}

OfferWall::OfferWall(std::string network, Value identifiers, int number)
    : network_(std::move(network))
    , identifiers_(std::move(identifiers))
    , number_(number)
{
}

void OfferWall::setUserId(std::string userId)
{
    Value arguments = Value::dictionary();
    arguments.set("userId", userId);
    record(kMethodSetUserId, arguments);
    userId_ = std::move(userId);
}

void OfferWall::setOption(const std::string& name, Value value)
{
    Value arguments = Value::dictionary();
    arguments.set("name", name);
    arguments.set("value", value);
    record(kMethodSetOption, arguments);
    options_.set(name, std::move(value));
}

void OfferWall::setFullScreenWindow(const std::shared_ptr<Window>& window)
{
    Value arguments = Value::dictionary();
    // Records only a flag, true just when the window is non-null and is the current key window.
    arguments.set("keyWindow", window != nullptr && window == Screen::main().keyWindow());
    record(kMethodSetFullScreenWindow, arguments);
    fullScreenWindow_ = window;
}

std::optional<Error> OfferWall::fetchLastError()
{
    record(kMethodFetchLastError);
    // Recorded even when there is no error; lastError_ is left as it is.
    return lastError_;
}

bool OfferWall::present(std::shared_ptr<ViewController> presenter, Animated animated)
{
    // Returns false without recording, failing or reporting, and lastError_ is untouched.
    if (isShowing())
        return false;
    const auto delegate = delegate_.lock();
    // Presenter order: the one passed in, then the delegate's, then the key window's root
    // controller.
    if (!presenter && delegate)
        presenter = delegate->offerWallViewController(*this);
    if (!presenter)
        presenter = keyWindowRootController();
    // Fails before the show is recorded, so no "present" call appears.
    if (!presenter) {
        fail();
        return false;
    }
    // prepareToShow() has already reported the failure.
    if (!prepareToShow(kMethodPresent))
        return false;
    makeScreen();
    placement_ = Placement::Presented;
    // Kept before presenting, so the wall outlives a caller that drops its pointer.
    AdNetworks::shared().keepShowingWall(shared_from_this());
    presenter->presentViewController(screen_, animated == Animated::Yes);
    report(OfferWallEvent::Shown);
    return true;
}

bool OfferWall::showInView(const std::shared_ptr<View>& container)
{
    if (isShowing())
        return false;
    // Fails before the show is recorded, like a missing presenter.
    if (!container) {
        fail();
        return false;
    }
    if (!prepareToShow(kMethodShowInView))
        return false;
    makeScreen();
    placement_ = Placement::InView;
    AdNetworks::shared().keepShowingWall(shared_from_this());
    // Sized to the container's bounds once, at show time.
    screen_->view()->setFrame(container->bounds());
    container->addSubview(screen_->view());
    report(OfferWallEvent::Shown);
    return true;
}

bool OfferWall::prepareToShow(const char* method)
{
    const auto delegate = delegate_.lock();
    // Asked only while no user id is set; a non-empty answer is kept, so later shows do not ask
    // again.
    if (userId_.empty() && delegate)
        userId_ = delegate->offerWallUserId(*this);
    Value arguments = Value::dictionary();
    arguments.set("userId", userId_);
    if (delegate) {
        const std::string applicationKey = delegate->offerWallApplicationKey(*this);
        // An empty key is left out of the record.
        if (!applicationKey.empty())
            arguments.set("applicationKey", applicationKey);
    }
    // Recorded before the scripted-failure check, so a failed show still appears in the record.
    record(method, arguments);
    if (AdNetworks::shared().presentationFails(network_)) {
        fail();
        return false;
    }
    // The error is cleared only when the show goes ahead.
    lastError_.reset();
    return true;
}

void OfferWall::makeScreen()
{
    screen_ = ViewController::create();
    const auto& view = screen_->view();
    view->setBackgroundColor(Color::white());
    // Width comes from the main screen, not the container. At 320 the title is 180 wide at x 10,
    // the close button 60 wide at x 250, and the user label 300 wide.
    const double width = Screen::main().bounds().width();

    auto bar = View::create({0, 0, width, kBarHeight});
    bar->setBackgroundColor(kBarColor);
    auto title = Label::create({kMarginPoints, kPiecesTop, width - 2 * (kCloseWidth + kMarginPoints), kPieceHeight});
    title->setText(network_);
    title->setFont(Font::boldSystemFont(kTitleFontSize));
    title->setTextColor(Color::white());
    bar->addSubview(title);

    closeButton_ = Button::create({width - kCloseWidth - kMarginPoints, kPiecesTop, kCloseWidth, kPieceHeight});
    closeButton_->setTitle(std::string(kCloseTitle), ControlState::Normal);
    // The close button's TouchUpInside calls close().
    closeButton_->addTarget(shared_from_this(), "close", &OfferWall::close, ControlEvents::TouchUpInside);
    bar->addSubview(closeButton_);
    view->addSubview(bar);

    auto user = Label::create({kMarginPoints, kBarHeight + kMarginPoints, width - 2 * kMarginPoints, kPieceHeight});
    user->setText(userId_);
    user->setFont(Font::systemFont(kTextFontSize));
    view->addSubview(user);
}

void OfferWall::close()
{
    if (!isShowing())
        return;
    record(kMethodClose);
    // Moved out first so isShowing() is false while dismissing and reporting, and a nested close()
    // returns early.
    const auto screen = std::move(screen_);
    closeButton_.reset();
    if (placement_ == Placement::Presented)
        screen->dismissViewController(true);
    else
        screen->view()->removeFromSuperview();
    // Holds the wall alive: releaseClosedWall() may drop the last strong pointer, while the
    // notification and report still use members.
    const auto self = shared_from_this();
    AdNetworks::shared().releaseClosedWall(*this);
    AdNetworks::postFor(network_, AdNetworks::kWallClosedNotification);
    // Dismissed is reported after the closed notification is posted.
    report(OfferWallEvent::Dismissed);
}

void OfferWall::fail()
{
    // Each failure replaces the kept error with the same domain and code.
    lastError_ = Error(kErrorDomain, kErrorCodeNotShown, "offer wall not shown");
    report(OfferWallEvent::FailedToShow);
}

void OfferWall::report(OfferWallEvent event)
{
    if (const auto delegate = delegate_.lock())
        delegate->offerWallDidReport(*this, event);
}

void OfferWall::record(const char* method, Value arguments)
{
    // Set after the caller's keys, so a "wall" argument passed in is overwritten.
    arguments.set("wall", number_);
    AdNetworks::shared().record(network_, method, std::move(arguments));
}

}
