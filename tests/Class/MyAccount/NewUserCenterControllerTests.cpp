#include "MyAccount/NewUserCenterController.h"

#include "Foundation/NotificationCenter.h"
#include "Testing/UITestEnvironment.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

namespace {

TEST(NewUserCenterControllerTest, PushRewardListIsCountedAndOpensNothing)
{
    kit::UITestEnvironment env;
    const auto screen = NewUserCenterController::create();
    const auto navigation = kit::NavigationController::create(screen);
    navigation->showAsRootOf(env.makeKeyWindow());
    env.runUntilIdle();

    kit::NotificationCenter::defaultCenter().post(NewUserCenterController::kPushRewardListNotification);

    EXPECT_EQ(screen->rewardListPushCount(), 1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

}
