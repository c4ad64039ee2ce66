/*
 * Drives a named ad network's offer wall through AdNetworks and checks what the wall shows and
 * what it records. A wall can be presented from a view controller or shown inside a view. It
 * reports Shown, Dismissed or FailedToShow to its delegate, which can also supply the user id, the
 * application key and the presenting controller. Every call is recorded under the network's name,
 * so the tests compare method order and arguments through callsFor, countOf and calls. Failures
 * and configuration are scripted per network on the shared AdNetworks.
 */
#include "Services/OfferWall.h"

#include "Foundation/NotificationCenter.h"
#include "Services/AdNetworks.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::AdNetworks;
using kit::OfferWall;
using kit::OfferWallEvent;

// Answers every question and keeps the reports.
class RecordingDelegate : public kit::OfferWallDelegate {
public:
    // The controller handed out when a wall asks where to present; the fixture sets it to the root
    // controller.
    std::shared_ptr<kit::ViewController> controller;
    std::vector<OfferWallEvent> events;

    std::string offerWallApplicationKey(OfferWall&) override { return "APPKEY"; }
    std::string offerWallUserId(OfferWall&) override { return "u-9"; }
    std::shared_ptr<kit::ViewController> offerWallViewController(OfferWall&) override { return controller; }
    void offerWallDidReport(OfferWall&, OfferWallEvent event) override { events.push_back(event); }
};

// Gives each test a key window whose root controller is already on screen, plus a delegate that
// presents from that root.
class OfferWallTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
    kit::ApplicationTestScope app;
    kit::TouchDriver touch;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::shared_ptr<kit::ViewController> root = kit::ViewController::create();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

    OfferWallTest()
    {
        root->showAsRootOf(window);
        delegate->controller = root;
        // Lets showing the root finish before any test presents on top of it.
        env.runUntilIdle();
    }
};

TEST_F(OfferWallTest, PresentedWallShowsItsScreenUntilTheUserClosesIt)
{
    kit::Value identifiers = kit::Value::dictionary();
    identifiers.set("publisherId", "P1");
    // Held weakly so the test can show that a presented wall keeps itself alive after its last
    // strong reference goes.
    std::weak_ptr<OfferWall> weak;
    {
        const auto wall = OfferWall::create("aide", identifiers);
        weak = wall;
        wall->setUserId("1001");
        wall->setOption("inAppStore", false);
        // No delegate is set here, so the user id comes from setUserId and the controller from the
        // argument.
        ASSERT_TRUE(wall->present(root));
    }
    // Lets a second pass so the presentation settles before the screen is inspected.
    touch.wait(1.0);

    const auto wall = weak.lock();
    ASSERT_NE(wall, nullptr) << "a showing wall keeps itself";
    EXPECT_EQ(root->presentedViewController(), wall->screen());
    touch.tap(wall->closeButton());
    touch.wait(1.0);

    EXPECT_FALSE(wall->isShowing());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    std::vector<std::string> methods;
    for (const auto& call : AdNetworks::shared().callsFor("aide"))
        methods.push_back(call.method);
    // The close comes from the tap on the close button, after the four calls made in the scope
    // above.
    EXPECT_EQ(methods, (std::vector<std::string>{"createWall", "setUserId", "setOption", "present", "close"}));
    EXPECT_EQ(AdNetworks::shared().calls().front().arguments["publisherId"], kit::Value("P1"));
    // Index 3 is the present call (0 createWall, 1 setUserId, 2 setOption, 3 present), and it
    // carries the user id set earlier.
    EXPECT_EQ(AdNetworks::shared().calls()[3].arguments["userId"], kit::Value("1001"));
}

TEST_F(OfferWallTest, DelegateSuppliesTheUserIdKeyAndController)
{
    // Nothing is set on this wall, so present() has to ask the delegate for the user id, the key
    // and the controller.
    const auto wall = OfferWall::create("dianru");
    wall->setDelegate(delegate);

    ASSERT_TRUE(wall->present());

    EXPECT_EQ(wall->userId(), "u-9");
    EXPECT_EQ(root->presentedViewController(), wall->screen());
    const auto show = AdNetworks::shared().callsFor("dianru").back();
    EXPECT_EQ(show.method, OfferWall::kMethodPresent);
    EXPECT_EQ(show.arguments["applicationKey"], kit::Value("APPKEY"));
    // Only Shown, because the wall is never closed in this test.
    EXPECT_EQ(delegate->events, (std::vector<OfferWallEvent>{OfferWallEvent::Shown}));
}

TEST_F(OfferWallTest, WallShownInAViewCoversItAndLeavesItOnClose)
{
    const auto wall = OfferWall::create("limei");
    wall->setDelegate(delegate);

    ASSERT_TRUE(wall->showInView(root->view()));
    EXPECT_EQ(wall->screen()->view()->superview(), root->view());
    // Covering means the screen's view fills the root view's bounds exactly.
    EXPECT_EQ(wall->screen()->view()->frame(), root->view()->bounds());

    wall->close();
    // Closing removes the wall's view, which leaves the root view with no subviews.
    EXPECT_EQ(root->view()->subviews().size(), 0u);
    EXPECT_EQ(delegate->events, (std::vector<OfferWallEvent>{OfferWallEvent::Shown, OfferWallEvent::Dismissed}));
}

TEST_F(OfferWallTest, ScriptedFailureShowsNothingAndKeepsTheError)
{
    // Failure is scripted per network name and has to be set before present.
    AdNetworks::shared().setPresentationFails("anwo", true);
    const auto wall = OfferWall::create("anwo");
    wall->setDelegate(delegate);

    EXPECT_FALSE(wall->present(root));

    EXPECT_FALSE(wall->isShowing());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    ASSERT_TRUE(wall->lastError().has_value());
    EXPECT_EQ(wall->lastError()->code(), OfferWall::kErrorCodeNotShown);
    EXPECT_EQ(delegate->events, (std::vector<OfferWallEvent>{OfferWallEvent::FailedToShow}));

    // Unlike lastError, each fetchLastError goes to the network and is recorded, which is why the
    // count is 2 after two fetches.
    ASSERT_TRUE(wall->fetchLastError().has_value());
    EXPECT_EQ(wall->fetchLastError()->code(), OfferWall::kErrorCodeNotShown);
    EXPECT_EQ(AdNetworks::shared().countOf("anwo", OfferWall::kMethodFetchLastError), 2u);
    AdNetworks::shared().setPresentationFails("anwo", false);
    ASSERT_TRUE(wall->present(root));
    // A later successful present leaves nothing for the fetch to return.
    EXPECT_FALSE(wall->fetchLastError().has_value());
}

TEST_F(OfferWallTest, TheFullScreenWindowIsKeptWeaklyAndRecordedAsKeyOrNot)
{
    const auto wall = OfferWall::create("youmi");
    // The recorded keyWindow argument is true here because this window is the environment's key
    // window.
    wall->setFullScreenWindow(window);
    EXPECT_EQ(wall->fullScreenWindow(), window);
    EXPECT_EQ(AdNetworks::shared().callsFor("youmi").back().arguments["keyWindow"], kit::Value(true));

    auto other = kit::Window::create({0, 0, 100, 100});
    wall->setFullScreenWindow(other);
    EXPECT_EQ(AdNetworks::shared().callsFor("youmi").back().arguments["keyWindow"], kit::Value(false));
    // The wall holds the window only weakly, so releasing the last strong reference makes the
    // getter return null.
    other.reset();
    EXPECT_EQ(wall->fullScreenWindow(), nullptr);
    EXPECT_EQ(AdNetworks::shared().countOf("youmi", OfferWall::kMethodSetFullScreenWindow), 2u);
}

TEST_F(OfferWallTest, ClientsPostTheirConnectionAndTheClosingOfTheirWalls)
{
    std::vector<std::string> heard;
    // The owner object under which both observers are registered.
    const auto listener = std::make_shared<int>(0);
    for (const char* name : {AdNetworks::kConnectedNotification, AdNetworks::kWallClosedNotification}) {
        kit::NotificationCenter::defaultCenter().addObserver(listener, name, [&heard](const kit::Notification& posted) {
            heard.push_back(posted.name + " " + posted.userInfo[AdNetworks::kNetworkKey].stringValue());
        });
    }

    AdNetworks::shared().configure("wanpu", kit::Value::dictionary());
    const auto wall = OfferWall::create("wanpu");
    ASSERT_TRUE(wall->present(root));
    touch.wait(1.0);
    // By this point only the connection has been posted; the closing notice follows close().
    EXPECT_EQ(heard.size(), 1u);
    wall->close();

    EXPECT_EQ(heard, (std::vector<std::string>{std::string(AdNetworks::kConnectedNotification) + " wanpu",
                                               std::string(AdNetworks::kWallClosedNotification) + " wanpu"}));
}


TEST_F(OfferWallTest, ConfigurationMergesAndEachWallCountsOnce)
{
    kit::Value first = kit::Value::dictionary();
    first.set("appId", "a");
    kit::Value second = kit::Value::dictionary();
    second.set("secret", "s");
    // A second configure merges its keys into the first instead of replacing them, so both appId
    // and secret remain.
    AdNetworks::shared().configure("qumi", first);
    AdNetworks::shared().configure("qumi", second);
    OfferWall::create("qumi");
    OfferWall::create("qumi");
    OfferWall::create("aide");

    EXPECT_EQ(AdNetworks::shared().configuration("qumi")["appId"], kit::Value("a"));
    EXPECT_EQ(AdNetworks::shared().configuration("qumi")["secret"], kit::Value("s"));
    // Creates are counted per network: two for qumi and one for aide, while youmi, never
    // configured, has an empty configuration.
    EXPECT_EQ(AdNetworks::shared().countOf("qumi", OfferWall::kMethodCreate), 2u);
    EXPECT_EQ(AdNetworks::shared().countOf("aide", OfferWall::kMethodCreate), 1u);
    EXPECT_TRUE(AdNetworks::shared().configuration("youmi").keys().empty());
}

}
