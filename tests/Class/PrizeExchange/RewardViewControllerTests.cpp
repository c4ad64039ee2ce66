#include "PrizeExchange/RewardViewController.h"

#include "Foundation/NotificationCenter.h"
#include "UI/NavigationController.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

using RewardViewControllerTest = ScreenTest;

TEST_F(RewardViewControllerTest, PushRewardIsRecordedWithThePrizeIdAndOpensNothing)
{
    const auto screen = RewardViewController::create();
    const auto navigation = show(screen);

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
