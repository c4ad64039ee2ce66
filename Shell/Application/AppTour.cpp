#include "Application/AppTour.h"

#include "ActivityCentre/GuessViewController.h"
#include "ActivityCentre/ScratchViewController.h"
#include "ActivityCentre/ShakeViewController.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Device/Accelerometer.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "UI/Button.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace {

struct TabVisit {
    const char* screenshot;
    int tabIndex;
};

constexpr std::array<TabVisit, 3> kOtherTabs{{
    {"activity-centre", 1},
    {"prize-exchange", 2},
    {"my-account", 3},
}};

kit::IndexPath firstRowOfList(const AppDelegate& delegate, int list)
{
    return kit::IndexPath::indexPathForRowInSection(0, delegate.wel()->task()->getCurrentSectionWithIndex(list));
}

// Brings the first row of one of the task hall's lists to the top of the table.
void revealList(const AppDelegate& delegate, int list)
{
    const auto firstRow = firstRowOfList(delegate, list);
    if (firstRow.section() >= 0)
        delegate.wel()->task()->tableView()->scrollToRowAtIndexPath(firstRow, kit::TableViewScrollPosition::Top,
                                                                     kit::Animated::No);
}

void tapFirstRowOfList(const AppDelegate& delegate, int list)
{
    const auto firstRow = firstRowOfList(delegate, list);
    if (firstRow.section() >= 0)
        Tour::tap(delegate.wel()->task()->tableView()->cellForRowAtIndexPath(firstRow));
}

// Whether the task hall shows an open task's rows in one of its lists.
bool showsOpenTask(const AppDelegate& delegate, int list)
{
    const auto& rows = delegate.wel()->task()->shownRows(list);
    return std::any_of(rows.begin(), rows.end(),
                       [](const TaskHallRow& row) { return row.kind() == TaskHallRow::Kind::Install; });
}

std::shared_ptr<kit::NavigationController> rootNavigation(const AppDelegate& delegate)
{
    return std::dynamic_pointer_cast<kit::NavigationController>(delegate.window()->rootController());
}

void goBack(const AppDelegate& delegate)
{
    if (const auto navigation = rootNavigation(delegate))
        navigation->popViewControllerAnimated(true);
}

// Pushes a game screen as the activity centre's launcher will, keeping it in
// `screen` for the steps that follow.
template <class Screen>
void open(const AppDelegate& delegate, const std::shared_ptr<std::shared_ptr<Screen>>& screen)
{
    *screen = Screen::init();
    if (const auto navigation = rootNavigation(delegate))
        navigation->pushViewController(*screen, true);
}

// Sweeps the scratch card row by row from edge to edge, as a mouse would.
void scratchCard(const ScratchViewController& screen)
{
    constexpr int kRows = 7;
    constexpr double kRowStepPoints = 9;
    constexpr double kEdgeInsetPoints = 2;
    constexpr int kMovesPerRow = 40;
    const auto& card = screen.scratchImageView();
    if (!card)
        return;
    const kit::Rect frame = card->convertRectTo(card->bounds(), nullptr);
    for (int row = 0; row < kRows; ++row) {
        const double y = frame.minY() + kRowStepPoints * (row + 0.5);
        Tour::drag({frame.minX() + kEdgeInsetPoints, y}, {frame.maxX() - kEdgeInsetPoints, y}, kMovesPerRow);
    }
}

void addScratchCard(Tour& tour, const std::shared_ptr<AppDelegate>& delegate)
{
    auto screen = std::make_shared<std::shared_ptr<ScratchViewController>>();
    // Whether the user had a card to claim when the tour scratched it.
    auto playable = std::make_shared<bool>(false);
    tour.add({.name = "open-scratch-card", .action = [delegate, screen] { open(*delegate, screen); }, .screenshot = false});
    tour.add({.name = "scratch-card", .ready = [screen] { return *screen && (*screen)->scratch() != nullptr; }});
    tour.add({.name = "scratch",
              .action =
                  [screen, playable] {
                      *playable = (*screen)->scratch()->scratch_winNum() >= 1;
                      scratchCard(**screen);
                  },
              .screenshot = false});
    tour.add({.name = "scratch-card-scratched",
              .ready = [screen, playable] { return !*playable || (*screen)->scratchBtn()->isEnabled(); }});
    tour.add({.name = "leave-scratch-card", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
}

void addShakeDraw(Tour& tour, const std::shared_ptr<AppDelegate>& delegate)
{
    auto screen = std::make_shared<std::shared_ptr<ShakeViewController>>();
    // Whether the screen was armed when the tour shook the device.
    auto playable = std::make_shared<bool>(false);
    tour.add({.name = "open-shake-draw", .action = [delegate, screen] { open(*delegate, screen); }, .screenshot = false});
    tour.add({.name = "shake-draw",
              .ready = [screen] {
                  return *screen && (*screen)->headView()->rightLab()->text() != ShakeViewController::kDrawsTitle;
              }});
    tour.add({.name = "shake",
              .action =
                  [screen, playable] {
                      *playable = (*screen)->isArmed();
                      kit::Accelerometer::shared().injectShake();
                  },
              .screenshot = false});
    // The reveal ends with the screen armed again for its next draw.
    tour.add({.name = "shake-draw-revealed", .ready = [screen, playable] {
                  return !*playable || (!(*screen)->jinDouLab()->text().empty() && (*screen)->isArmed());
              }});
    tour.add({.name = "leave-shake-draw", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
}

void addNumberGuess(Tour& tour, const std::shared_ptr<AppDelegate>& delegate)
{
    constexpr int kDigit = 3;
    auto screen = std::make_shared<std::shared_ptr<GuessViewController>>();
    tour.add({.name = "open-number-guess", .action = [delegate, screen] { open(*delegate, screen); }, .screenshot = false});
    tour.add({.name = "number-guess", .ready = [screen] { return *screen && (*screen)->guess() != nullptr; }});
    tour.add({.name = "choose", .action = [screen] { Tour::tap((*screen)->btnAry().at(kDigit)); }, .screenshot = false});
    tour.add({.name = "bet", .action = [screen] { Tour::tap((*screen)->betsBtn()); }, .screenshot = false});
    tour.add({.name = "number-guess-bet", .ready = [screen] { return !(*screen)->isBetting(); }});
    tour.add({.name = "leave-number-guess", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
}

}

Tour AppTour::make(std::shared_ptr<AppDelegate> delegate, std::function<void()> prepareGames)
{
    Tour tour;
    tour.add({.name = "task-hall",
              .ready = [delegate] { return AppMilestones::showsLoadedTaskList(*delegate); },
              .waitSeconds = kLoginWaitSeconds});
    tour.add({.name = "featured-task",
              .action = [delegate] { tapFirstRowOfList(*delegate, TaskViewController::kFeaturedList); }});
    tour.add({.name = "back", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
    tour.add({.name = "tasks",
              .action = [delegate] { revealList(*delegate, TaskViewController::kNotJoinedList); },
              .screenshot = false});
    tour.add({.name = "open-task",
              .action = [delegate] { tapFirstRowOfList(*delegate, TaskViewController::kNotJoinedList); },
              .screenshot = false});
    tour.add({.name = "task-hall-open-task",
              .ready = [delegate] { return showsOpenTask(*delegate, TaskViewController::kNotJoinedList); }});
    for (const auto& visit : kOtherTabs) {
        tour.add({.name = visit.screenshot, .action = [delegate, index = visit.tabIndex] {
                      Tour::tap(delegate->wel()->tabButton(index));
                  }});
    }
    if (prepareGames)
        tour.add({.name = "prepare-games", .action = std::move(prepareGames), .screenshot = false});
    addScratchCard(tour, delegate);
    addShakeDraw(tour, delegate);
    addNumberGuess(tour, delegate);
    return tour;
}
