#include "PrizeExchange/RewardViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Testing/UITestEnvironment.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

namespace {

TEST(RewardViewControllerTest, PushRewardIsRecordedWithThePrizeIdAndOpensNothing)
{
    kit::UITestEnvironment env;
    const auto screen = RewardViewController::create();
    const auto navigation = kit::NavigationController::create(screen);
    navigation->showAsRootOf(env.makeKeyWindow());
    env.runUntilIdle();

    kit::Value payload = kit::Value::dictionary();
    payload.set("jp", "12");
    kit::NotificationCenter::defaultCenter().post(RewardViewController::kPushRewardNotification, nullptr, payload);
    kit::NotificationCenter::defaultCenter().post(RewardViewController::kPushRewardNotification, nullptr,
                                                  kit::Value::dictionary());

    EXPECT_EQ(screen->pushedPrizeIds(), (std::vector<int>{12, 0}));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

}
