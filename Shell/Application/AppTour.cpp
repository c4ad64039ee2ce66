#include "Application/AppTour.h"

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Foundation/Clock.h"
#include "TaskHall/NewJFQCell.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <algorithm>
#include <array>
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

bool showsLoadedPicture(const std::shared_ptr<kit::ImageView>& view)
{
    const auto placeholder = kit::Image::named(TaskAppCell::kPlaceholderImage, kit::Screen::main().scale());
    if (!view || view->isHidden())
        return true;
    const bool fading = view->fadingImage() && view->fadeProgress(kit::Clock::now()) < 1;
    return view->image() && view->image() != placeholder && !fading;
}

// Whether every task icon and wall logo on screen shows its picture from the
// service rather than the placeholder, its fade from the placeholder over,
// so that screenshots show the demo's own pictures.
bool showsLoadedIcons(const AppDelegate& delegate)
{
    for (const auto& cell : delegate.wel()->task()->tableView()->visibleCells()) {
        if (const auto task = std::dynamic_pointer_cast<TaskAppCell>(cell); task && !showsLoadedPicture(task->appIconImg()))
            return false;
        const auto walls = std::dynamic_pointer_cast<NewJFQCell>(cell);
        if (walls && (!showsLoadedPicture(walls->leftImage()) || (walls->isDouble() && !showsLoadedPicture(walls->rightImage()))))
            return false;
    }
    return true;
}

void goBack(const AppDelegate& delegate)
{
    if (const auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(delegate.window()->rootController()))
        navigation->popViewControllerAnimated(true);
}

}

Tour AppTour::make(std::shared_ptr<AppDelegate> delegate)
{
    Tour tour;
    tour.add({.name = "task-hall",
              .ready = [delegate] { return AppMilestones::showsLoadedTaskList(*delegate) && showsLoadedIcons(*delegate); },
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
              .ready = [delegate] {
                  return showsOpenTask(*delegate, TaskViewController::kNotJoinedList) && showsLoadedIcons(*delegate);
              }});
    for (const auto& visit : kOtherTabs) {
        tour.add({.name = visit.screenshot, .action = [delegate, index = visit.tabIndex] {
                      Tour::tap(delegate->wel()->tabButton(index));
                  }});
    }
    return tour;
}
