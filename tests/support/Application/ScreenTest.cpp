/*
 * Sets up and tears down each screen test's world and gives the steps a test takes: showing a
 * screen in the key window's navigation, overriding settings for the test's span, signing in, and
 * pumping virtual time until the scripted service has seen requests or every connection has ended.
 * Each step that changes what shows runs the environment until idle before it returns, so a test
 * can read the result at once.
 */
#include "support/Application/ScreenTest.h"

#include "Base/MyUserDefault.h"
#include "Device/Device.h"
#include "Net/URLConnection.h"
#include "Rendering/Renderer.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "support/Application/SharedInstances.h"
#include "support/Application/ShownViews.h"


namespace {

// The settings the application reads besides the service's address; each
// test starts from their compiled defaults.
constexpr const char* kDefaultedSettings[] = {
    AppConfig::kWatchedHostVariable,     AppConfig::kSignKeyVariable, AppConfig::kSignInKeyVariable,
    AppConfig::kKeychainServiceVariable, AppConfig::kChannelVariable, AppConfig::kTokenChannelVariable,
};

kit::Device deviceOf(ScreenTest::Profile profile)
{
    return profile == ScreenTest::Profile::iPhone4 ? kit::Device::iPhone4() : kit::Device::iPhone5();
}

}

ScreenTest::ScreenTest(Profile profile, kit::UITestEnvironment::Metrics metrics) : env(metrics)
{
    // The device is made current before the main screen is sized for it; the service address then
    // points at the scripted server, and each other setting gets an empty override kept until the
    // destructor.
    const kit::Device device = deviceOf(profile);
    kit::Device::setCurrent(device);
    kit::Screen::main().configureForDevice(device);
    configure(AppConfig::kServiceURLVariable, service.baseURL());
    for (const char* variable : kDefaultedSettings)
        configure(variable, "");
    // Shared instances are reset before the window is made, so the new window finds no alert,
    // toast or cached picture still standing.
    SharedInstances::reset();
    window = env.makeKeyWindow();
}

ScreenTest::~ScreenTest()
{
    // The window is dropped first, while the environment members still live, and then the shared
    // instances and the device profile are put back.
    window.reset();
    SharedInstances::reset();
    kit::Device::resetCurrent();
    // Newest first: an override puts back what it found, so a setting
    // overridden twice (the compiled default, then a test's own value) is
    // only back to the environment once both went in that order.
    while (!settings_.empty())
        settings_.pop_back();
}

std::shared_ptr<kit::NavigationController> ScreenTest::show(const std::shared_ptr<kit::ViewController>& screen)
{
    auto navigation = kit::NavigationController::create(screen);
    navigation->showAsRootOf(window);
    // Pumps until idle so the screen has appeared before the caller looks at it.
    env.runUntilIdle();
    return navigation;
}

ScreenTest::OwnNavigation ScreenTest::showInOwnNavigation(const std::shared_ptr<kit::ViewController>& screen)
{
    // The members are initialized in order: the blank window root is shown first, then the
    // screen's own navigation is created and presented over it without animation.
    OwnNavigation shown{.windowRoot = show(kit::ViewController::create()),
                        .own = kit::NavigationController::create(screen)};
    shown.windowRoot->presentViewController(shown.own, false);
    env.runUntilIdle();
    return shown;
}

std::shared_ptr<kit::NavigationController> ScreenTest::place(const std::shared_ptr<kit::ViewController>& screen,
                                                             Placement placement)
{
    // Only the own-navigation placement sets `windowRoot`; the window-root case leaves it as it
    // was.
    if (placement == Placement::WindowRoot)
        return show(screen);
    auto shown = showInOwnNavigation(screen);
    windowRoot = shown.windowRoot;
    return shown.own;
}

void ScreenTest::configure(const std::string& variable, const std::string& value)
{
    // Each call adds an override, so configuring the same variable twice stacks two, and both are
    // undone newest first at the end.
    settings_.push_back(std::make_unique<AppConfig::Override>(variable, value));
}

void ScreenTest::signIn(const std::string& sid)
{
    MyUserDefault::standardUserDefaults().setSid(kit::Value(sid));
}

::testing::AssertionResult ScreenTest::waitForRequests(const std::string& module, const std::string& method,
                                                       std::size_t count)
{
    // Asked again for the failure message, so it reports the count after the wait, for example
    // "AwardUI/GetLimit: 0 of 1 requests came".
    const auto seen = [&] { return service.requestsFor(module, method).size(); };
    if (env.runUntil([&] { return seen() >= count; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << module << "/" << method << ": " << seen() << " of " << count
                                         << " requests came";
}

::testing::AssertionResult ScreenTest::waitForRepliesToArrive()
{
    // What the replies queued may send requests of its own; those are waited
    // for too, a few rounds at most.
    constexpr int kRounds = 10;
    // Each round waits until no connection is under way, then runs what the replies queued; a
    // request that this work starts sends the loop round again, and a wait that times out ends it
    // as a failure.
    for (int round = 0; round < kRounds; ++round) {
        if (!env.runUntil([] { return kit::URLConnection::connectionsUnderWay() == 0; }))
            break;
        env.runUntilIdle();
        if (kit::URLConnection::connectionsUnderWay() == 0)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << kit::URLConnection::connectionsUnderWay() << " requests still under way";
}

kit::Value ScreenTest::lastParams(const std::string& module, const std::string& method) const
{
    const auto params = service.paramsFor(module, method);
    return params.empty() ? kit::Value() : params.back();
}

std::shared_ptr<kit::Label> ScreenTest::labelShowing(const std::string& text)
{
    return ShownViews::label(text);
}

std::shared_ptr<kit::Button> ScreenTest::buttonShowing(const std::string& title)
{
    return ShownViews::button(title);
}

bool ScreenTest::alertShowing(const std::string& title, const std::optional<std::string>& message)
{
    return ShownViews::alert(title, message);
}

bool ScreenTest::tapAlertButton(const std::string& title)
{
    const bool tapped = touch.tapAlertButton(title);
    // Pumps until idle whether or not the tap landed, so what the tap opens or closes has shown.
    env.runUntilIdle();
    return tapped;
}

bool ScreenTest::toastShows(const std::string& text)
{
    return ShownViews::toast(text);
}

kit::Bytes ScreenTest::renderPNG()
{
    // Each call renders the screen anew.
    return kit::Renderer(kit::Screen::main()).renderPNG();
}

bool ScreenTest::renderToPNG(const std::filesystem::path& file)
{
    return kit::Renderer(kit::Screen::main()).renderToPNG(file);
}
