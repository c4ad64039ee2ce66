#include "Journeys/JourneySteps.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "Application/AppDelegate.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingView.h"
#include "UI/Button.h"
#include "UI/IndexPath.h"
#include "UI/TableView.h"
#include "support/Application/ShownViews.h"

namespace {

// Each turn of the wheel moves a list this many steps down.
constexpr double kStepsPerTurn = 6;
// Far more turns than the journeys' lists take.
constexpr int kMostTurns = 80;
// A list at its end has less than this left below what shows (points).
constexpr double kEndSlackPoints = 0.5;

bool atEnd(const kit::TableView& table)
{
    return table.contentOffset().y >= table.maximumContentOffset().y - kEndSlackPoints;
}

kit::Point middleOf(const kit::TableView& table)
{
    const kit::Rect bounds = table.bounds();
    return table.convertPointToScreen({bounds.midX(), bounds.midY()});
}

}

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

::testing::AssertionResult JourneySteps::wheelToTheEnd(WindowRun& run, kit::TableView& table,
                                                       const std::function<bool()>& loading)
{
    for (int turn = 0; turn < kMostTurns; ++turn) {
        const int rows = table.numberOfRowsInSection(0);
        const bool wasAtEnd = atEnd(table);
        run.wheel(middleOf(table), -kStepsPerTurn);
        run.settle();
        if (!run.pumpUntil([&] { return !loading(); }))
            return ::testing::AssertionFailure() << "a page asked for at turn " << turn << " never came";
        if (wasAtEnd && table.numberOfRowsInSection(0) == rows)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the list had no end after " << kMostTurns << " turns";
}

bool JourneySteps::showsLastRow(kit::TableView& table)
{
    const int rows = table.numberOfRowsInSection(0);
    return rows > 0 && table.cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(rows - 1, 0)) != nullptr;
}
