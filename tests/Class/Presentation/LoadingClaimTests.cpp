/*
 * Tests that the shared loading animation shows exactly while at least one claim on it is held.
 * Claims come straight from LoadingView or through a ScreenRequests object. A table of steps per
 * row drives one map of claims keyed by owner letter. After each step, both the animation view and
 * LoadingView's count of held claims must agree with the expected state. A second test checks that
 * a claim taken before LoadingView::resetShared no longer counts toward the animation made after
 * it.
 */
#include "Presentation/LoadingClaim.h"

#include "Presentation/LoadingView.h"
#include "Presentation/ScreenRequests.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class LoadingClaimTest : public ScreenTest {
protected:
    // The animation counts as showing when LoadingView has a live animation view; both tests use
    // this rather than checking the window.
    static bool shows() { return LoadingView::showLoadingView().animationView() != nullptr; }
};

// Owners named by a letter take and let go their claims; after each step the
// animation shows or not. Steps: "A" A claims, "sA" A claims as one of the
// screen's requests, "-A" A lets go, "~A" A's claim ends with its owner,
// "A>B" A's claim moves to B (B's own goes), "end" the screen ends.
TEST_F(LoadingClaimTest, TheAnimationShowsWhileAnyClaimIsHeld)
{
    struct Step {
        std::string what;
        bool shows;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } rows[] = {
        {"one owner", {{"A", true}, {"-A", false}}},
        {"two owners, the first lets go", {{"A", true}, {"B", true}, {"-A", true}, {"-B", false}}},
        {"two owners, the last claimed lets go", {{"A", true}, {"B", true}, {"-B", true}, {"-A", false}}},
        {"a claim let go twice", {{"A", true}, {"B", true}, {"-A", true}, {"-A", true}, {"-B", false}, {"-B", false}}},
        {"a claim that ends with its owner", {{"A", true}, {"B", true}, {"~B", true}, {"~A", false}}},
        {"a claim let go, then ended", {{"A", true}, {"B", true}, {"-A", true}, {"~A", true}, {"-B", false}}},
        {"an owner that claims again", {{"A", true}, {"A", true}, {"-A", false}}},
        {"a claim moved to another owner", {{"A", true}, {"A>B", true}, {"~A", true}, {"-B", false}}},
        {"the screen ends", {{"sA", true}, {"sB", true}, {"C", true}, {"end", true}, {"-C", false}}},
        {"the screen ends after its owners let go",
         {{"sA", true}, {"C", true}, {"-A", true}, {"end", true}, {"-A", true}, {"-C", false}}},
        {"a claim after the screen ended", {{"end", false}, {"sA", false}, {"-A", false}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScreenRequests screen;
        // operator[] default-constructs a LoadingClaim for an unseen letter, so "-B" on a letter
        // never claimed lets go an empty claim. Assigning over an existing entry, as in "A" twice,
        // replaces the earlier claim; the row expects that to free the earlier claim rather than
        // leave it held.
        std::map<char, LoadingClaim> claims;
        for (const Step& step : row.steps) {
            SCOPED_TRACE(step.what);
            const std::string& what = step.what;
            if (what == "end")
                screen.end();
            else if (what.size() == 1)
                claims[what[0]] = LoadingView::showLoadingView().claim();
            else if (what[0] == 's')
                claims[what[1]] = screen.claimLoading();
            else if (what[0] == '-')
                claims[what[1]].letGo();
            else if (what[0] == '~')
                claims.erase(what[1]);
            else
                claims[what[2]] = std::move(claims[what[0]]);
            EXPECT_EQ(shows(), step.shows);
            // The held-claim count must be above zero exactly when the animation shows, so a stale
            // count cannot hide behind a visible view.
            EXPECT_EQ(LoadingView::showLoadingView().heldClaims() > 0, step.shows);
        }
        // Destroying every remaining claim must hide the animation, so no row leaves it showing
        // for the next.
        claims.clear();
        EXPECT_FALSE(shows());
    }
}

TEST_F(LoadingClaimTest, AClaimAfterTheSharedAnimationWasResetHoldsNothing)
{
    // The early claim belongs to the shared animation that resetShared replaces.
    LoadingClaim early = LoadingView::showLoadingView().claim();
    LoadingView::resetShared();
    EXPECT_FALSE(early.isHeld());
    LoadingClaim later = LoadingView::showLoadingView().claim();
    // Letting go the stale claim must not lower the new animation's count; only the later claim
    // keeps it showing.
    early.letGo();
    EXPECT_TRUE(shows()) << "the claim of before the reset takes nothing of the new one";
    later.letGo();
    EXPECT_FALSE(shows());
}

}
