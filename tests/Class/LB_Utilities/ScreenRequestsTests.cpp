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

TEST_F(ScreenRequestsTest, TheEndStopsOnlyTheScreensOwnAnimation)
{
    ScreenRequests leaving;
    ScreenRequests staying;
    leaving.startWaiting();
    EXPECT_TRUE(leaving.isWaiting());
    staying.startWaiting();
    EXPECT_FALSE(leaving.isWaiting()) << "the other screen's animation took its place";

    leaving.end();
    EXPECT_TRUE(loadingShows());
    leaving.startWaiting();
    EXPECT_TRUE(staying.isWaiting()) << "an ended screen starts no animation";

    staying.end();
    EXPECT_FALSE(loadingShows());
}

TEST_F(ScreenRequestsTest, StoppingTwiceOrWithoutStartingChangesNothingElse)
{
    ScreenRequests other;
    other.startWaiting();
    ScreenRequests requests;
    requests.stopWaiting();
    EXPECT_TRUE(loadingShows());
    requests.startWaiting();
    requests.stopWaiting();
    requests.stopWaiting();
    EXPECT_FALSE(loadingShows());
}

}
