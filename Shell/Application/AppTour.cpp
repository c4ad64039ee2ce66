#include "Application/AppTour.h"

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/CommunityTour.h"
#include "Application/RVViewController.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "UI/Button.h"
#include "UI/NavigationController.h"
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
    CommunityTour::addTo(tour, delegate);
    return tour;
}
