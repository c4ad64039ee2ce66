#include "Journeys/JourneySteps.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "Application/AppDelegate.h"
#include "LB_Utilities/HeadToolBar.h"
#include "LB_Utilities/LoadingView.h"
#include "UI/Button.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>

bool JourneySteps::loadingShows()
{
    return LoadingView::showLoadingView().animationView() != nullptr;
}

void JourneySteps::chooseTab(WindowRun& run, RVViewController::Tab tab)
{
    run.click(run.delegate()->wel()->tabButton(tab));
}

void JourneySteps::closeDisclaimer(WindowRun& run)
{
    run.settle();
    if (const auto ok = ShownViews::button(ActivityCenterViewController::kDisclaimerOk))
        run.click(ok);
}

void JourneySteps::leave(WindowRun& run, const std::shared_ptr<HeadToolBar>& headBar)
{
    const auto screen = run.topScreen();
    run.click(headBar->leftBtn());
    // Gone from the navigation at once, the screen slides out before the
    // one under it takes clicks.
    EXPECT_TRUE(run.pumpUntil([&] { return run.topScreen() != screen && !screen->view()->window(); }))
        << "the screen did not close";
}
