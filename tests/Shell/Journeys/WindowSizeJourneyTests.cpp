// The window as a person sizes it: the program opened, then its window
// dragged to the screen's own pixel size, to half of it and to a size that
// fits a desktop 1024 pixels high. At each size a click on a tab opens that
// tab, a click on a row opens the row's screen, and the wheel scrolls the list
// under the pointer: clicks and the wheel land on what is drawn under them.

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Community/MessageViewController.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/TaskHallRows.h"
#include "ScreenWindow.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "WheelScrollInput.h"

#include <gtest/gtest.h>

namespace {

using Tab = RVViewController::Tab;

constexpr const char* kMessagesRow = "消息中心";
constexpr double kWheelSteps = 2;

struct WindowSize {
    const char* name;
    kit::Size size;
};

constexpr WindowSize kWindowSizes[] = {
    {"the screen's own pixel size", {640, 1136}},
    {"half of it", {320, 568}},
    {"fitting a desktop 1024 pixels high", {576, 1024}},
};

class WindowSizeJourneyTest : public JourneyTest {};

void chooseTabAndSee(WindowRun& run, Tab tab)
{
    JourneySteps::chooseTab(run, tab);
    EXPECT_TRUE(run.pumpUntil([&] { return run.delegate()->wel()->marviktype() == tab; }))
        << "the click on the tab did not open it";
    JourneySteps::closeDisclaimer(run);
}

void openAndLeaveTheMessageCentre(WindowRun& run)
{
    ASSERT_TRUE(run.clickShowing(kMessagesRow));
    const auto centre = JourneySteps::waitForScreen<MessageViewController>(
        run, [](const MessageViewController&) { return !JourneySteps::loadingShows(); });
    ASSERT_NE(centre, nullptr) << "the click on the row did not open the message centre";
    JourneySteps::leave(run, centre->headBar());
}

void wheelTheTaskList(WindowRun& run)
{
    const auto& table = TaskHallRows::taskHall(run)->tableView();
    ASSERT_NE(table, nullptr);
    run.settle();
    const kit::Rect bounds = table->bounds();
    const kit::Point middle = table->convertPointToScreen({bounds.midX(), bounds.minY() + bounds.size.height / 2});
    const double before = table->contentOffset().y;
    run.wheel(middle, -kWheelSteps);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, before + kWheelSteps * WheelScrollInput::kPointsPerStep)
        << "the wheel did not scroll the list under the pointer";
    run.wheel(middle, kWheelSteps);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, before);
}

TEST_F(WindowSizeJourneyTest, ClicksAndTheWheelLandOnWhatIsDrawnAtEveryWindowSize)
{
    auto& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));

    for (const WindowSize& size : kWindowSizes) {
        SCOPED_TRACE(size.name);
        run.resize(size.size);
        ASSERT_EQ(run.window().transform().windowSize(), size.size);

        wheelTheTaskList(run);
        chooseTabAndSee(run, Tab::Account);
        openAndLeaveTheMessageCentre(run);
        chooseTabAndSee(run, Tab::TaskHall);
    }
}

}
