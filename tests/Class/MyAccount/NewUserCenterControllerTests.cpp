#include "MyAccount/NewUserCenterController.h"

#include "Foundation/NotificationCenter.h"
#include "UI/NavigationController.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

using NewUserCenterControllerTest = ScreenTest;

TEST_F(NewUserCenterControllerTest, PushRewardListIsCountedAndOpensNothing)
{
    const auto screen = NewUserCenterController::create();
    const auto navigation = show(screen);

    kit::NotificationCenter::defaultCenter().post(NewUserCenterController::kPushRewardListNotification);

    EXPECT_EQ(screen->rewardListPushCount(), 1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

}
