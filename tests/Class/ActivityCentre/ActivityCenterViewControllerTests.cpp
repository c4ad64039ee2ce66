/*
 * Tests for the activity centre screen: its three table views exist only once its view is built,
 * and it hides the bar of the navigation it is shown in. The lottery, activity and post push
 * notifications open their screens on the navigation that holds the centre's tab bar, but only
 * while the centre lives. Each push goes through the default notification centre, and the touch
 * clock advances one second before the navigation's top screen is read.
 */
#include "ActivityCentre/ActivityCenterViewController.h"

#include "ActivityCentre/GuessViewController.h"
#include "ActivityCentre/TakePartDetailViewController.h"
#include "Base/AppNotifications.h"
#include "Community/ShowPostsDetailViewController.h"
#include "Foundation/NotificationCenter.h"
#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

using ActivityCenterViewControllerTest = ScreenTest;

TEST_F(ActivityCenterViewControllerTest, ListsExistOnceTheViewIsBuilt)
{
    // Before show() all three table views are null, so they are made when the view is built, not
    // by create().
    const auto screen = ActivityCenterViewController::create();
    EXPECT_EQ(screen->takePartTableView(), nullptr);
    EXPECT_EQ(screen->showPostsTableView(), nullptr);
    EXPECT_EQ(screen->shareTableView(), nullptr);

    const auto navigation = show(screen);

    EXPECT_NE(screen->takePartTableView(), nullptr);
    EXPECT_NE(screen->showPostsTableView(), nullptr);
    EXPECT_NE(screen->shareTableView(), nullptr);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

TEST_F(ActivityCenterViewControllerTest, EachPushOpensTheScreenItNamesOnTheCentresNavigationWhileTheScreenLives)
{
    // The centre in a tab bar, as the app holds it, while another tab is
    // selected: what the pushes open goes on the navigation that holds the
    // tab bar, never on the key window's.
    auto screen = ActivityCenterViewController::create();
    // The centre sits in a navigation of its own as the second tab, and index 0 is selected, so
    // the pushes must reach a centre that is off screen.
    const auto tabs = kit::TabBarController::create();
    tabs->setViewControllers({kit::ViewController::create(), kit::NavigationController::create(screen)});
    tabs->setSelectedIndex(0);
    // The tab bar gets a navigation separate from windowRoot, so the last checks can tell the two
    // apart.
    const auto navigation = place(tabs, Placement::OwnNavigation);
    auto& centre = kit::NotificationCenter::defaultCenter();
    kit::Value activity = kit::Value::dictionary();
    activity.set("hd", "77");
    kit::Value post = kit::Value::dictionary();
    post.set("sd", "42");

    centre.post(AppNotifications::kPushLotteryNotification, nullptr, kit::Value::dictionary());
    touch.wait(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<GuessViewController>(navigation->topViewController()));

    centre.post(AppNotifications::kPushHuoDongNotification, nullptr, activity);
    touch.wait(1);
    const auto detail = std::dynamic_pointer_cast<TakePartDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isPush());
    EXPECT_EQ(detail->takePartId(), kit::Value("77"));

    centre.post(AppNotifications::kPushShowNotification, nullptr, post);
    touch.wait(1);
    const auto shown = std::dynamic_pointer_cast<ShowPostsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isPush());
    // The payload carries the id as the string "42", but the screen holds it as the integer 42.
    EXPECT_EQ(shown->showId(), 42) << "the post's id read as an integer";
    // Four screens: the tab bar at the root, then the guess, the activity detail and the post
    // detail, each pushed over the last.
    EXPECT_EQ(navigation->viewControllers().size(), 4u);
    EXPECT_EQ(windowRoot->viewControllers().size(), 1u) << "nothing on the key window's navigation";
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderDetail"));

    // Once the screen is gone a push opens nothing.
    navigation->popToRootViewControllerAnimated(false);
    touch.wait(1);
    // Taking the centre out of the tabs and resetting the test's pointer must free it. The weak
    // pointer expiring shows that nothing else, notification observers included, still holds it.
    tabs->setViewControllers({kit::ViewController::create()});
    const std::weak_ptr<ActivityCenterViewController> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired());
    centre.post(AppNotifications::kPushShowNotification, nullptr, post);
    touch.wait(1);
    // After the pop to root, only the tab bar is left, so a size of one means the last push opened
    // nothing.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}
