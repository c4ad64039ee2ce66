#pragma once

#include <memory>

class TaskViewController;
class WindowRun;

namespace kit {
class Button;
class TableViewCell;
}

// The task hall's rows as a person at the window finds them: a task's row in
// one of the hall's lists, the install row an open task shows under it, each
// scrolled into view before it is clicked or read. Journeys that install a
// task's application or sign in on it share these steps.
class TaskHallRows {
public:
    static std::shared_ptr<TaskViewController> taskHall(const WindowRun& run);

    // The row of task `taskId` in one of the hall's lists, or -1.
    static int rowOfTask(const WindowRun& run, int list, int taskId);
    // The install row of the open task in one of the hall's lists, or -1.
    static int rowOfInstall(const WindowRun& run, int list);
    // Scrolls the row into the middle of the table and gives its cell.
    static std::shared_ptr<kit::TableViewCell> revealRow(WindowRun& run, int list, int row);
    // Opens task `taskId` in `list` (a click on its row) and gives its install
    // row's button; nullptr (and a failed expectation) when it does not show.
    static std::shared_ptr<kit::Button> openTaskAndFindInstallButton(WindowRun& run, int list, int taskId);
};
