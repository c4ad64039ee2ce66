/*
 * Finds rows in the task hall's lists by reading the hall controller's shownRows for a list index.
 * It shows them by scrolling the hall's table to the row in the section that list maps to.
 * openTaskAndFindInstallButton chains these steps: it waits for the task's group row, clicks it,
 * waits for an install row, then reveals it and takes its button.
 */
#include "Journeys/TaskHallRows.h"

#include "Application/AppDelegate.h"
#include "Application/RVViewController.h"
#include "Journeys/WindowRun.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"

#include <gtest/gtest.h>

std::shared_ptr<TaskViewController> TaskHallRows::taskHall(const WindowRun& run)
{
    return run.delegate()->wel()->task();
}

int TaskHallRows::rowOfTask(const WindowRun& run, int list, int taskId)
{
    const auto& rows = taskHall(run)->shownRows(list);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Only Group rows are matched, by their game group's appId; the first match wins.
        if (rows[row].kind() == TaskHallRow::Kind::Group && rows[row].gameGroup()->appId() == taskId)
            return int(row);
    }
    return -1;
}

int TaskHallRows::rowOfInstall(const WindowRun& run, int list)
{
    const auto& rows = taskHall(run)->shownRows(list);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].kind() == TaskHallRow::Kind::Install)
            return int(row);
    }
    return -1;
}

std::shared_ptr<kit::TableViewCell> TaskHallRows::revealRow(WindowRun& run, int list, int row)
{
    const auto hall = taskHall(run);
    // The list index is not the table section; getCurrentSectionWithIndex maps one to the other.
    const auto indexPath = kit::IndexPath::indexPathForRowInSection(row, hall->getCurrentSectionWithIndex(list));
    hall->tableView()->scrollToRowAtIndexPath(indexPath, kit::TableViewScrollPosition::Middle, kit::Animated::No);
    // Settling after the unanimated scroll lets the table lay out the row before its cell is asked
    // for.
    run.settle();
    return hall->tableView()->cellForRowAtIndexPath(indexPath);
}

std::shared_ptr<kit::Button> TaskHallRows::openTaskAndFindInstallButton(WindowRun& run, int list, int taskId)
{
    // These are expectations rather than assertions because the function returns a value; a
    // failure marks the test but the steps go on.
    EXPECT_TRUE(run.pumpUntil([&] { return rowOfTask(run, list, taskId) >= 0; }))
        << "task " << taskId << " is not in list " << list;
    run.click(revealRow(run, list, rowOfTask(run, list, taskId)));
    EXPECT_TRUE(run.pumpUntil([&] { return rowOfInstall(run, list) >= 0; })) << "task " << taskId << " did not open";
    run.settle();
    // A cell that is not a TaskAppSubCell yields nullptr.
    const auto cell = std::dynamic_pointer_cast<TaskAppSubCell>(revealRow(run, list, rowOfInstall(run, list)));
    return cell ? cell->installBtn() : nullptr;
}
