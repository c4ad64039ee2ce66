/*
 * Checks where the task hall's banner sits and how it loads. Each test starts from a key window
 * whose root is a screen holding a table, plus a banner bound to that screen. It calls showYouMiAd
 * with the table and its set-up height, then pumps the environment until idle before checking. The
 * shared AdNetworks record lets tests make loads fail and count creation calls, so retries and
 * identifiers are checked from outside the banner.
 */
#include "TaskHall/TaskHallBanner.h"

#include "Device/Device.h"
#include "Services/AdNetworks.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kit::AdNetworks;
using kit::BannerView;

// A task table 403 points high, as the hall sets it up on a 568-point screen.
constexpr double kTableSetUpHeight = 568 - 64 - 51;

class TaskHallBannerTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
    kit::ApplicationTestScope app;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::shared_ptr<kit::ViewController> screen = kit::ViewController::create();
    std::shared_ptr<kit::View> table = kit::View::create({0, 64, 320, kTableSetUpHeight});
    // Members initialize in declaration order, so the screen already exists when the banner is
    // created from it.
    std::shared_ptr<TaskHallBanner> banner = TaskHallBanner::create(screen);

    TaskHallBannerTest()
    {
        screen->showAsRootOf(window);
        screen->view()->addSubview(table);
        env.runUntilIdle();
    }

    // One test switches the current device to an iPhone 4, so it is reset here and later tests
    // start without that setting.
    ~TaskHallBannerTest() override { kit::Device::resetCurrent(); }

    // Counts only the screen view's direct subviews that are BannerViews, so two banners added by
    // repeated shows would count as 2.
    long bannersOnScreen() const
    {
        const auto& views = screen->view()->subviews();
        return std::count_if(views.begin(), views.end(), [](const auto& view) {
            return std::dynamic_pointer_cast<BannerView>(view) != nullptr;
        });
    }
};

TEST_F(TaskHallBannerTest, BannerSitsOnTheTabBarAndLoadsWithTheConfiguredIdentifiers)
{
    banner->showYouMiAd(table, kTableSetUpHeight);
    env.runUntilIdle();

    const auto& view = banner->hallBannerView();
    ASSERT_NE(view, nullptr);
    // Expected y is 568 − 51 − 50 = 467, so the 50-point banner ends at 517, right where the
    // shortened table ends.
    EXPECT_EQ(view->frame(), (kit::Rect{0, 568 - 51 - 50, 320, 50}));
    EXPECT_EQ(view->superview(), screen->view());
    EXPECT_EQ(view->rootViewController(), screen);
    EXPECT_TRUE(view->autoRefresh());
    EXPECT_TRUE(view->hasAd());
    // The first recorded creation call for the banner network holds the identifiers the banner was
    // created with.
    const auto created = AdNetworks::shared().callsFor(TaskHallBanner::kNetwork).front();
    EXPECT_EQ(created.arguments["publisherId"], kit::Value("56OJyRq4MuZt8WdxHk"));
    EXPECT_EQ(created.arguments["placementId"], kit::Value("16TLwLkvApnd2NUEPkBm3Gks"));
}

TEST_F(TaskHallBannerTest, BelowSystemSevenTheBannerLeavesRoomForTheStatusBar)
{
    const kit::Device phone = kit::Device::iPhone4();
    kit::Device::setCurrent(phone);
    kit::Screen::main().configureForDevice(phone);
    // On a 480-point screen below system seven, the frame drops another 20 points: 480 − 51 − 50 −
    // 20 = 359.
    EXPECT_EQ(TaskHallBanner::bannerFrame(), (kit::Rect{0, 480 - 51 - 50 - 20, 320, 50}));
}

TEST_F(TaskHallBannerTest, ABannerThatKeepsFailingIsAskedToLoadAgainFiveTimes)
{
    // A hundred queued failures outnumber every attempt, so the first load and all five reloads
    // fail: six loads in all and a fail count of five.
    AdNetworks::shared().failNextBannerLoads(100);

    banner->showYouMiAd(table, kTableSetUpHeight);
    env.runUntilIdle();

    EXPECT_EQ(banner->hallBannerView()->loadCount(), 6);
    EXPECT_EQ(banner->adFailCount(), 5);
    EXPECT_FALSE(banner->hallBannerView()->hasAd());

    // A second show makes a new view whose load count starts from zero, so it also ends at six
    // rather than twelve.
    banner->showYouMiAd(table, kTableSetUpHeight);
    env.runUntilIdle();
    EXPECT_EQ(banner->hallBannerView()->loadCount(), 6) << "a new banner starts its count again";
}

TEST_F(TaskHallBannerTest, AFewFailuresEndInALoadedBanner)
{
    AdNetworks::shared().failNextBannerLoads(2);

    banner->showYouMiAd(table, kTableSetUpHeight);
    env.runUntilIdle();

    EXPECT_EQ(banner->hallBannerView()->loadCount(), 3);
    EXPECT_TRUE(banner->hallBannerView()->hasAd());
}

TEST_F(TaskHallBannerTest, TwoShowsShortenTheTableOnceAndLeaveOneBanner)
{
    banner->showYouMiAd(table, kTableSetUpHeight);
    banner->showYouMiAd(table, kTableSetUpHeight);
    env.runUntilIdle();

    // Two shows shrink the table by the banner's 50 points only once, but the network still
    // records two create calls while one BannerView stays on screen.
    EXPECT_EQ(table->frame(), (kit::Rect{0, 64, 320, kTableSetUpHeight - 50}));
    EXPECT_EQ(bannersOnScreen(), 1);
    EXPECT_EQ(AdNetworks::shared().countOf(TaskHallBanner::kNetwork, BannerView::kMethodCreate), 2u);
}

}
