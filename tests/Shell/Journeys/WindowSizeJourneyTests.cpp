// The window as a person sizes it: the program opened, then its window
// dragged to the screen's own pixel size, to half of it and to a size that
// fits a desktop 1024 pixels high. At each size a click on a tab opens that
// tab, a click on a row opens the row's screen, and the wheel scrolls the list
// under the pointer: clicks and the wheel land on what is drawn under them.
// And the window as it opens on desktops of common sizes without a window
// manager: wholly on the screen, as large as fits.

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

#include <optional>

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

struct Desktop {
    const char* name;
    // Empty: SDL's dummy display, 1024 × 768, as it is.
    std::optional<SDL_Rect> usableArea;
};

const Desktop kDesktops[] = {
    {"1280 × 1024", SDL_Rect{0, 0, 1280, 1024}},
    {"1024 × 768", std::nullopt},
};

TEST_F(WindowSizeJourneyTest, TheWindowOpensWhollyOnTheUsableScreenAsLargeAsFits)
{
    for (const Desktop& desktop : kDesktops) {
        SCOPED_TRACE(desktop.name);
        usableArea = desktop.usableArea;
        auto& run = launch();
        SDL_Window* window = run.window().window();
        SDL_Rect usable{};
        if (desktop.usableArea) {
            usable = *desktop.usableArea;
        } else {
            ASSERT_EQ(SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable), 0);
            ASSERT_EQ(usable.w, 1024);
            ASSERT_EQ(usable.h, 768);
        }
        ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
        EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, Uint32(SDL_WINDOW_SHOWN));

        SDL_Rect frame{};
        SDL_GetWindowPosition(window, &frame.x, &frame.y);
        SDL_GetWindowSize(window, &frame.w, &frame.h);
        EXPECT_GE(frame.x, usable.x);
        EXPECT_GE(frame.y, usable.y);
        EXPECT_LE(frame.x + frame.w, usable.x + usable.w);
        EXPECT_LE(frame.y + frame.h, usable.y + usable.h);
        // As large as fits below the title bar's room, in the screen's shape.
        EXPECT_NEAR(frame.h, usable.h - ScreenWindow::kTitleBarAllowance, 1);
        EXPECT_NEAR(double(frame.w) / frame.h, 640.0 / 1136.0, 0.01);
    }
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
