#include "ActivityCentre/ActivityCenterViewController.h"

#include "Foundation/NotificationCenter.h"
#include "UI/NavigationController.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

using ActivityCenterViewControllerTest = ScreenTest;

TEST_F(ActivityCenterViewControllerTest, ListsExistOnceTheViewIsBuilt)
{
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

TEST_F(ActivityCenterViewControllerTest, PushesAreRecordedWithTheIdTheyNameWhileTheScreenLives)
{
    auto screen = ActivityCenterViewController::create();
    auto& centre = kit::NotificationCenter::defaultCenter();
    kit::Value activity = kit::Value::dictionary();
    activity.set("hd", "77");
    kit::Value post = kit::Value::dictionary();
    post.set("sd", "42");

    centre.post(ActivityCenterViewController::kPushLotteryNotification, nullptr, kit::Value::dictionary());
    centre.post(ActivityCenterViewController::kPushHuoDongNotification, nullptr, activity);
    centre.post(ActivityCenterViewController::kPushShowNotification, nullptr, post);

    const auto& requests = screen->pushRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].notification, "PushLottery");
    EXPECT_TRUE(requests[0].id.isNothing());
    EXPECT_EQ(requests[1].notification, "PushHuoDong");
    EXPECT_EQ(requests[1].id, kit::Value("77"));
    EXPECT_EQ(requests[2].notification, "PushShow");
    EXPECT_EQ(requests[2].id, kit::Value(42));

    const std::weak_ptr<ActivityCenterViewController> gone = screen;
    screen.reset();
    EXPECT_TRUE(gone.expired());
    centre.post(ActivityCenterViewController::kPushShowNotification, nullptr, post);
}

}
