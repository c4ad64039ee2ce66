/*
 * Tests ScreenRequests, which ties reply callbacks and loading-indicator claims to one screen's
 * life. guard wraps a callback so it does nothing once end() has been called, and open() makes
 * later guards work without reviving earlier ones. claimLoading hands out LoadingClaim handles
 * that letGo, letGoLoading and end release, and the shared loading view shows while any screen
 * still holds a claim.
 */
#include "Presentation/ScreenRequests.h"

#include "Presentation/LoadingView.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ScreenRequestsTest : public ScreenTest {
protected:
    // The shared loading view has an animation only while some claim is held.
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
    // early was guarded before end, so reopening does not bring it back.
    early("3");
    late();
    EXPECT_EQ(ran, (std::vector<std::string>{"early 1", "late"}));
}

TEST_F(ScreenRequestsTest, AScreenLetsGoOnlyTheClaimsItMadeAndClaimsNothingOnceEnded)
{
    ScreenRequests leaving;
    ScreenRequests staying;
    LoadingClaim page = leaving.claimLoading();
    LoadingClaim reply = leaving.claimLoading();
    LoadingClaim other = staying.claimLoading();

    page.letGo();
    EXPECT_TRUE(reply.isHeld()) << "one request's end leaves the other's claim";
    // Releases only the claims this screen made; the claim from staying keeps the loading view up.
    leaving.letGoLoading();
    EXPECT_FALSE(reply.isHeld());
    EXPECT_TRUE(other.isHeld()) << "another screen's claim stays";
    EXPECT_TRUE(leaving.isOpen()) << "a screen out of sight goes on with its requests";
    EXPECT_TRUE(loadingShows());

    // The new claim replaces the handle that was already let go.
    reply = leaving.claimLoading();
    EXPECT_TRUE(reply.isHeld());
    leaving.end();
    EXPECT_FALSE(reply.isHeld());
    // After end, claimLoading returns a claim that is not held.
    EXPECT_FALSE(leaving.claimLoading().isHeld()) << "an ended screen claims nothing";
    EXPECT_TRUE(loadingShows());
    other.letGo();
    EXPECT_FALSE(loadingShows());

    leaving.open();
    reply = leaving.claimLoading();
    EXPECT_TRUE(loadingShows()) << "a screen back claims again";
    reply.letGo();
    EXPECT_FALSE(loadingShows());
}

}
