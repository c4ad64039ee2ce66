#pragma once

#include "Application/RVViewController.h"
#include "Application/RvNavigationController.h"
#include "Foundation/Value.h"
#include "support/Application/ScreenTest.h"

#include <memory>
#include <vector>

// The application's tab bar as a launch leaves it: the four tabs under the
// root navigation controller in the key window, with a service that answers
// what the tabs ask for as they are built and first shown, every time, and
// says nothing that would cover the tabs. A test scripts those quiet replies
// and the settings it starts from, then launches the tab bar (again, for a
// table of cases).
class TabBarTest : public ScreenTest {
protected:
    // Answers every ask of the task hall (its featured tasks and first page
    // of apps), the prize list (`prizes`, and the balance `balance`), the
    // profile (the balance `balance`) and the share list (no shares), and
    // marks the prize tab's and the activity centre's disclaimers seen, so
    // that neither covers the tabs on its first showing.
    void answerTheTabsQuietly(const std::vector<kit::Value>& prizes, long long balance);

    // Builds the tab bar and its tabs, shows it under a new root navigation
    // controller in the window and lets it appear.
    void launchTabBar();

    std::shared_ptr<RVViewController> tabBar;
    std::shared_ptr<RvNavigationController> root;
};
