/*
 * Checks that MakeGrade, shown as a window's root, loads an empty view filling the window's
 * bounds. It must keep that view loaded after a memory warning.
 */
#include "Presentation/MakeGrade.h"

#include "Testing/UITestEnvironment.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

namespace {

TEST(MakeGradeTest, ShowsAnEmptyScreenAndSurvivesAMemoryWarning)
{
    kit::UITestEnvironment env;
    auto window = env.makeKeyWindow();
    auto screen = MakeGrade::create();
    screen->showAsRootOf(window);
    // Draining queued work lets the view load before it is inspected.
    env.runUntilIdle();

    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_TRUE(screen->view()->subviews().empty());
    EXPECT_EQ(screen->view()->frame(), window->bounds());
    screen->didReceiveMemoryWarning();
    EXPECT_TRUE(screen->isViewLoaded());
}

}
