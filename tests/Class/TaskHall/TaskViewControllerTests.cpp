#include "TaskHall/TaskViewController.h"

#include "LB_Utilities/HeadToolBar.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

namespace {

TEST(TaskViewControllerTest, ShowsItsTopBarInPlaceOfTheNavigationBarWithEmptyLists)
{
    kit::UITestEnvironment env;
    const auto screen = TaskViewController::create();
    const auto navigation = kit::NavigationController::create(screen);
    navigation->showAsRootOf(env.makeKeyWindow());
    env.runUntilIdle();

    EXPECT_TRUE(navigation->isNavigationBarHidden());
    const auto bar = std::dynamic_pointer_cast<HeadToolBar>(screen->view()->subviews().front());
    ASSERT_NE(bar, nullptr);
    const auto title = std::dynamic_pointer_cast<kit::Label>(bar->subviews().back());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "任务大厅");
    EXPECT_EQ(screen->jifenAry().size(), 0u);
    EXPECT_EQ(screen->appAry().size(), 0u);
    EXPECT_FALSE(screen->isRequesting());
}

}
