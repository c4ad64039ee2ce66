#include "Application/TourScreens.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "Presentation/MarvikScrollView.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "UI/Animated.h"
#include "UI/Screen.h"
#include "UI/ScrollView.h"
#include "UI/Touch.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application in its window against the real service, its task hall's
// list in and nothing moving.
class TourScreensTest : public JourneyTest {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        launch();
        ASSERT_TRUE(run->pumpUntil([this] {
            return AppMilestones::showsLoadedTaskList(*run->delegate()) && TourScreens::atRest(*run->delegate());
        }));
    }

    bool atRest() const { return TourScreens::atRest(*run->delegate()); }
};

// The activity centre's launcher eases its pages over to a page chosen with
// an animated content offset of their scroll view, which the application
// counts as no animation: the screen is not at rest until they are on the
// page, so that a tap or a pull made then lands on that page.
TEST_F(TourScreensTest, AScrollViewEasingToAnOffsetIsNotAtRest)
{
    JourneySteps::chooseTab(*run, RVViewController::Tab::ActivityCentre);
    JourneySteps::closeDisclaimer(*run);
    ASSERT_TRUE(run->pumpUntil([this] { return atRest(); }));
    const auto& pages = run->delegate()->wel()->active()->scrollView()->scrollView();
    const kit::Point secondPage{pages->bounds().width(), 0};

    pages->setContentOffset(secondPage, kit::Animated::Yes);

    EXPECT_FALSE(atRest());
    ASSERT_TRUE(run->pumpUntil([this] { return atRest(); }));
    EXPECT_EQ(pages->contentOffset(), secondPage);
}

// A list flung glides on after the finger lifted: the screen is not at rest
// until the list stands still.
TEST_F(TourScreensTest, AScrollViewGlidingAfterAFlingIsNotAtRest)
{
    const auto& list = run->delegate()->wel()->task()->tableView();
    const kit::Rect frame = list->convertRectTo(list->bounds(), nullptr);

    // A finger swept up the list in a quarter of a second and lifted at speed.
    constexpr int kMoves = 15;
    constexpr double kMoveSeconds = 1.0 / 60;
    const kit::Point from{frame.midX(), frame.maxY() - 40};
    const kit::Point to{frame.midX(), frame.minY() + 40};
    auto& touches = kit::Screen::main().touches();
    const auto finger = touches.touchBegan(from);
    for (int move = 1; move <= kMoves; ++move) {
        env.fastForwardBy(kMoveSeconds);
        touches.touchMoved(finger, {from.x, from.y + (to.y - from.y) * move / kMoves});
    }
    touches.touchEnded(finger, to);

    ASSERT_TRUE(list->isDecelerating());
    EXPECT_FALSE(atRest());
    ASSERT_TRUE(run->pumpUntil([this] { return atRest(); }));
    EXPECT_FALSE(list->isDecelerating());
}

}
