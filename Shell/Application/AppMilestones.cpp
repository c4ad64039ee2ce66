/*
 * Defines the two launch milestones as named predicates over the shared AppDelegate, each
 * evaluated when the report polls it. Both use showsInKeyWindow, so a view counts only when drawn
 * in the key window. showsLoadedTaskList is public, so the tour waits on the same condition as the
 * "task-list" milestone.
 */
#include "Application/AppMilestones.h"

#include "Application/AppDelegate.h"
#include "Application/RVViewController.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "UI/Button.h"
#include "UI/Window.h"

namespace {

bool showsInKeyWindow(const std::shared_ptr<kit::View>& view)
{
    if (!view)
        return false;
    const auto window = view->window();
    // A view with no window, or one whose window is hidden or not key, does not count.
    return window && window->isKeyWindow() && !window->isHidden();
}

}

LaunchReport::Milestones AppMilestones::make(std::shared_ptr<AppDelegate> delegate)
{
    return {
        {"tab-bar",
         [delegate] {
             const auto tabBar = delegate->wel();
             // The tab bar must exist and have loaded its view, and its first tab button must be
             // in the key window.
             return tabBar && tabBar->isViewLoaded() && showsInKeyWindow(tabBar->tabButton(0));
         }},
        {"task-list", [delegate] { return showsLoadedTaskList(*delegate); }},
    };
}

bool AppMilestones::showsLoadedTaskList(const AppDelegate& delegate)
{
    const auto tabBar = delegate.wel();
    const auto taskHall = tabBar ? tabBar->task() : nullptr;
    // A finished request with an empty appAry still counts as not loaded, so the milestone waits
    // for rows.
    if (!taskHall || !taskHall->isViewLoaded() || taskHall->isRequesting() || taskHall->appAry().empty())
        return false;
    return showsInKeyWindow(taskHall->tableView()) && !taskHall->tableView()->visibleCells().empty();
}
