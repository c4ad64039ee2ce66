#pragma once

#include "Base/AppConfig.h"
#include "Foundation/Value.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/ScopedTimeZone.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Window.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class Button;
class Label;
class NavigationController;
class ViewController;
}

// The world a screen test starts from: the current device profile's screen
// with one shown key window, virtual time, a fresh application object, the web
// service played by a scripted server that the application is pointed at, a
// finger, Beijing time, and settings and keychain in fresh files of a
// temporary directory. Every shared instance of the platform and of the
// application (settings store, keychain, network alert, loading animation,
// toast, picture cache and its fetcher, photo library, device profile,
// alerts, keyboard, notification observers, outside clients) is put back to
// its first state when the test starts and again when it ends, so nothing one
// test does reaches the next. The application's other settings are their
// compiled defaults, whatever the environment of the test run says. One limit:
// a connection still under way when a test ends is not cancelled, and its
// last events could reach the next test's run loop; a test that leaves
// requests open waits for them to end first (the scripted server answers
// every request, with a 404 when nothing is queued).
//
// A test reads like what a person does:
//
//   TEST_F(PrizeDetailTest, LowBalanceOffersToEarnBeans) {
//       service.reply("AwardUI", "GetLimit", R"({"flag":1,"body":{"Info":"ok"}})");
//       signIn();
//       auto screen = openPrizeDetail(prizeCosting(500));
//       touch.tap(screen->exchangeButton());
//       ASSERT_TRUE(waitForRequests("AwardUI", "GetLimit"));
//       ASSERT_TRUE(alertShowing("金豆余额不足"));
//       ASSERT_TRUE(tapAlertButton("赚金豆"));
//   }
//
// A fixture for the smaller phone passes Profile::iPhone4 to the constructor.
class ScreenTest : public ::testing::Test {
public:
    enum class Profile { iPhone5, iPhone4 };

    // The session signIn() stores when given none.
    static constexpr const char* kSessionId = "5f1c0b6e2d9a4e87";

protected:
    explicit ScreenTest(Profile profile = Profile::iPhone5,
                        kit::UITestEnvironment::Metrics metrics = kit::UITestEnvironment::Metrics::Fixed);
    ~ScreenTest() override;

    // Puts `screen` at the root of a navigation controller in the window and
    // lets it appear.
    std::shared_ptr<kit::NavigationController> show(const std::shared_ptr<kit::ViewController>& screen);

    // A screen shown in a navigation controller of its own, presented over
    // the window's root navigation (which holds a blank screen): what the
    // screen opens belongs on its own navigation, so a screen that reaches
    // for the key window's root instead puts it where `windowRoot` shows it.
    struct OwnNavigation {
        std::shared_ptr<kit::NavigationController> windowRoot;
        std::shared_ptr<kit::NavigationController> own;
    };
    OwnNavigation showInOwnNavigation(const std::shared_ptr<kit::ViewController>& screen);
    // For a fixture that shows its screen either way: the navigation the
    // screen stands in; in its own, the window's root is kept in
    // `windowRoot`.
    enum class Placement { WindowRoot, OwnNavigation };
    std::shared_ptr<kit::NavigationController> place(const std::shared_ptr<kit::ViewController>& screen,
                                                     Placement placement);

    // Sets one of the application's settings (an AppConfig variable) until
    // the test ends.
    void configure(const std::string& variable, const std::string& value);

    // Stores a logged-in session in the settings store, as a login does.
    void signIn(const std::string& sid = kSessionId);

    // Pumps the main loop until the service has seen `count` requests of
    // (module, method); fails, saying how many came, once nothing has moved
    // for a long while (kit::TestEnvironment::runUntil).
    [[nodiscard]] ::testing::AssertionResult waitForRequests(const std::string& module, const std::string& method,
                                               std::size_t count = 1);
    // Pumps the main loop until every request the application has sent has
    // had its reply or failure handed over, then runs what that queued (a
    // reply read on a background queue and applied on the main queue). A
    // check that a late reply changed nothing, or that no request went out,
    // means something after it: a held reply must have been released first.
    // Fails, saying how many are still under way, once nothing has moved for
    // a long while.
    [[nodiscard]] ::testing::AssertionResult waitForRepliesToArrive();
    // The dictionary the last request of (module, method) carried, or
    // nothing when none came.
    kit::Value lastParams(const std::string& module, const std::string& method) const;

    // The front-most label or button on the screen whose text or current
    // title is `text`, among views that are not hidden or transparent, in
    // shown windows; nullptr when none shows it.
    static std::shared_ptr<kit::Label> labelShowing(const std::string& text);
    static std::shared_ptr<kit::Button> buttonShowing(const std::string& title);

    // Whether the alert in front has this title (and this message, when
    // given).
    static bool alertShowing(const std::string& title, const std::optional<std::string>& message = std::nullopt);
    // Taps the button of the alert in front by its title; false when none
    // shows one.
    bool tapAlertButton(const std::string& title);
    // Whether the toast shows `text` now.
    static bool toastShows(const std::string& text);

    // What the screen shows, as PNG, for a person to look at.
    static kit::Bytes renderPNG();
    // False when the file cannot be written.
    static bool renderToPNG(const std::filesystem::path& file);

    kit::ScopedTimeZone timeZone{kit::ScopedTimeZone::kBeijing};
    kit::UITestEnvironment env;
    kit::ApplicationTestScope app;
    ScriptedServer service;
    kit::TemporaryDirectory temporary{"screen-test"};
    kit::TemporaryStores stores{temporary.path()};
    kit::TouchDriver touch;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::NavigationController> windowRoot;

private:
    std::vector<std::unique_ptr<AppConfig::Override>> settings_;
};
