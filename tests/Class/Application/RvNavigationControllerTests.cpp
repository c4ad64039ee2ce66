/*
 * Tests that RvNavigationController keeps its interactive swipe-back gesture off at the root and
 * while a push runs, and turns it on once a pushed screen has finished showing. Each test starts
 * from a fixture whose controller is already the root of a key window, with the environment run
 * until idle. Time is advanced with fastForwardBy to end transitions, and swipes are simulated as
 * edge drags through the touch driver.
 */
#include "Application/RvNavigationController.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

namespace {

// A drag from near the left edge to mid-screen at the same height serves as the back swipe.
constexpr kit::Point kEdgeStart{5, 300};
constexpr kit::Point kSwipeEnd{250, 300};

class RvNavigationControllerTest : public testing::Test {
protected:
    bool swipeBackEnabled() const { return navigation->interactivePopGestureRecognizer()->isEnabled(); }

    void pushScreen(bool animated)
    {
        navigation->pushViewController(kit::ViewController::create(), animated);
    }

    kit::UITestEnvironment env;
    kit::TouchDriver touch;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::shared_ptr<kit::ViewController> rootScreen = kit::ViewController::create();
    // Members initialize in declaration order, so the window and root screen exist before the
    // controller is built from rootScreen.
    std::shared_ptr<RvNavigationController> navigation = RvNavigationController::create(rootScreen);

    void SetUp() override
    {
        navigation->showAsRootOf(window);
        // Lets the initial presentation settle so every test begins with no transition running.
        env.runUntilIdle();
    }
};

TEST_F(RvNavigationControllerTest, PushAlwaysSlidesInWithTheSwipeBackOffUntilItShows)
{
    // Only the root screen is on the stack at this point.
    EXPECT_FALSE(swipeBackEnabled());

    const auto screen = kit::ViewController::create();
    navigation->pushViewController(screen, false);

    // Still sliding in, though the caller asked for no animation.
    EXPECT_TRUE(navigation->isTransitioning());
    EXPECT_FALSE(swipeBackEnabled());
    EXPECT_EQ(navigation->currentShowVC(), screen);
    // A swipe during the push goes nowhere.
    touch.drag(kEdgeStart, kSwipeEnd);
    env.fastForwardBy(kit::NavigationController::kTransitionSeconds);
    // The drag made during the push left the pushed screen on top.
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_FALSE(navigation->isTransitioning());
    EXPECT_TRUE(swipeBackEnabled());
}

TEST_F(RvNavigationControllerTest, SwipeBackPopsAndIsOffAgainAtTheRoot)
{
    pushScreen(true);
    pushScreen(true);
    env.fastForwardBy(kit::NavigationController::kTransitionSeconds);
    // The root plus the two pushed screens.
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_TRUE(swipeBackEnabled());

    touch.drag(kEdgeStart, kSwipeEnd);
    env.fastForwardBy(kit::NavigationController::kTransitionSeconds);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(swipeBackEnabled());

    touch.drag(kEdgeStart, kSwipeEnd);
    env.fastForwardBy(kit::NavigationController::kTransitionSeconds);
    EXPECT_EQ(navigation->topViewController(), rootScreen);
    EXPECT_FALSE(swipeBackEnabled());
}

TEST_F(RvNavigationControllerTest, APushDuringAPushKeepsTheSwipeBackOff)
{
    pushScreen(true);
    // Half a transition in, the first push is still running when the second one starts.
    env.fastForwardBy(kit::NavigationController::kTransitionSeconds / 2);
    // Finishing the first push at once tells the controller it showed.
    pushScreen(true);
    EXPECT_FALSE(swipeBackEnabled());
    env.fastForwardBy(kit::NavigationController::kTransitionSeconds);
    EXPECT_TRUE(swipeBackEnabled());

    // Going back to the root turns the gesture off again.
    navigation->popToRootViewControllerAnimated(true);
    env.fastForwardBy(kit::NavigationController::kTransitionSeconds);
    EXPECT_FALSE(swipeBackEnabled());
}

}
