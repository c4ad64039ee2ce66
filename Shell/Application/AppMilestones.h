#pragma once

#include "LaunchReport.h"

#include <memory>

class AppDelegate;

// The milestones of the application's launch that `zomarvik --report-launch`
// reports: "tab-bar", the root tab bar drawn in the key window, then
// "task-list", the task hall's first loaded list drawn in its table.
class AppMilestones {
public:
    static LaunchReport::Milestones make(std::shared_ptr<AppDelegate> delegate);

    // Whether the task hall shows the rows of its first finished load (the
    // "task-list" milestone; the tour waits for it too).
    static bool showsLoadedTaskList(const AppDelegate& delegate);
};
