/*
 * Checks ScreenRequests, which wraps reply callbacks so they run only while the screen is open,
 * and which holds the screen's own claim on the shared loading view. The fixture records which
 * guarded blocks ran.
 */
#include "LB_Utilities/ScreenRequests.h"

#include "LB_Utilities/LoadingView.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ScreenRequestsTest : public ScreenTest {
protected:
    static bool loadingShows() { return LoadingView::showLoadingView().animationView() != nullptr; }

    std::vector<std::string> ran;
};

TEST_F(ScreenRequestsTest, BlocksGuardedBeforeTheEndRunNothingAfterIt)
{
    ScreenRequests requests;
    // Guarded while open, this block runs for "1" but not after end(), even once the requests are
    // opened again for "3"; a block guarded after reopening does run.
    const std::function<void(const std::string&)> early =
        requests.guard([this](const std::string& reply) { ran.push_back("early " + reply); });
    early("1");
    requests.end();
    early("2");
    EXPECT_FALSE(requests.isOpen());

    requests.open();
    const std::function<void()> late = requests.guard([this] { ran.push_back("late"); });
    early("3");
    late();
    EXPECT_EQ(ran, (std::vector<std::string>{"early 1", "late"}));
}

TEST_F(ScreenRequestsTest, TheScreensOwnClaimGoesWithItsStopOrItsEndAndNeverStopsAnotherScreens)
{
    ScreenRequests leaving;
    ScreenRequests staying;
    // Both screens claim the loading view; ending one drops only its own claim, so the view stays
    // for the other.
    leaving.startWaiting();
    staying.startWaiting();
    EXPECT_TRUE(leaving.isWaiting());
    EXPECT_TRUE(staying.isWaiting());

    leaving.end();
    EXPECT_FALSE(leaving.isWaiting());
    EXPECT_TRUE(loadingShows());
    leaving.startWaiting();
    EXPECT_FALSE(leaving.isWaiting()) << "an ended screen claims nothing";
    // The ended screen holds no claim, so its stop leaves the other screen's claim and the view in
    // place.
    leaving.stopWaiting();
    EXPECT_TRUE(loadingShows());

    staying.stopWaiting();
    // Stopping twice is allowed; afterwards no claim remains and the view is gone.
    staying.stopWaiting();
    EXPECT_FALSE(loadingShows());
    leaving.open();
    leaving.startWaiting();
    EXPECT_TRUE(loadingShows()) << "a screen back claims again";
    leaving.stopWaiting();
    EXPECT_FALSE(loadingShows());
}

}
