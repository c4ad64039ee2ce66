#pragma once

#include "LaunchReport.h"

#include <memory>

class AppDelegate;

// The milestones of the application's launch that `zomarvik --report-launch`
// reports: "tab-bar", the root tab bar drawn in the key window.
class AppMilestones {
public:
    static LaunchReport::Milestones make(std::shared_ptr<AppDelegate> delegate);
};
