/*
 * Checks that each game screen (scratch card, shake draw and number guess) can be left while its
 * first info request is unanswered, without disturbing the screen below. For each game, the
 * service holds the reply while the screen is pushed and popped, and then another owner claims the
 * loading animation. The test lets several time-outs pass and releases the reply, expecting no
 * resend, no toast, no alert and the other owner's animation untouched. A weak pointer shows the
 * popped screen is freed only once the reply ends the request.
 */
#include "ActivityCentre/GuessViewController.h"
#include "ActivityCentre/ScratchViewController.h"
#include "ActivityCentre/ShakeViewController.h"
#include "Presentation/LoadingView.h"
#include "Presentation/StatusBar.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/ActivityReplies.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kModule = "ActivityUI";

class GameScreensLeaveTest : public ScreenTest {
protected:
    void SetUp() override { signIn(); }
    // Releasing every held reply at teardown lets pending requests finish instead of outliving the
    // test.
    ~GameScreensLeaveTest() override { service.releaseAll(); }

    // Loading counts as showing while the shared loading view has an animation view.
    static bool loadingShows() { return LoadingView::showLoadingView().animationView() != nullptr; }
    static bool toastShows() { return StatusBar::sharedView()->isShowing(); }

    std::shared_ptr<kit::ViewController> root = kit::ViewController::create();
    // Each game is pushed on top of root inside this navigation controller, and popping returns to
    // root.
    std::shared_ptr<kit::NavigationController> navigation = show(root);
};

// Each game left while its first info request waits: neither its time-outs
// nor its late reply touch what shows after it, not even the loading
// animation another screen started meanwhile.
TEST_F(GameScreensLeaveTest, AGameLeftWhileItsInfoIsHeldLeavesNothingBehind)
{
    struct Row {
        const char* what;
        std::function<std::shared_ptr<kit::ViewController>()> make;
        const char* method;
        std::string reply;
    };
    const std::vector<Row> rows = {
        {"scratch card", [] { return ScratchViewController::init(); }, "GetScratchInfo",
         ActivityReplies::scratchInfo({})},
        {"shake draw", [] { return ShakeViewController::init(); }, "GetYaoInfo", ActivityReplies::yaoInfo(1, 0)},
        {"number guess", [] { return GuessViewController::init(); }, "GetGuessGoldInfo",
         ActivityReplies::guessInfo({})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto hold = service.replyHeld(kModule, row.method, row.reply);
        std::weak_ptr<kit::ViewController> gone;
        {
            auto screen = row.make();
            navigation->pushViewController(screen, true);
            touch.wait(1);
            ASSERT_TRUE(waitForRequests(kModule, row.method));
            EXPECT_TRUE(loadingShows());
            navigation->popViewControllerAnimated(true);
            touch.wait(1);
            gone = screen;
        }
        EXPECT_EQ(navigation->topViewController(), root);
        EXPECT_FALSE(loadingShows());

        // The screen now on top waits for something of its own.
        auto othersWait = LoadingView::showLoadingView().claim();
        // Three request time-outs give any retry or time-out toast room to fire. Even so, the
        // request list must still hold just the first send.
        env.fastForwardBy(3 * ServiceRequest::kTimeOutSeconds);
        EXPECT_EQ(service.requestsFor(kModule, row.method).size(), 1u) << "a time-out sends nothing again";
        EXPECT_FALSE(toastShows());
        hold->release();
        // gone expiring after the release shows that the pending request was what kept the popped
        // screen alive.
        ASSERT_TRUE(env.runUntil([&] { return gone.expired(); })) << "the reply ends the request";
        env.runUntilIdle();
        EXPECT_TRUE(loadingShows()) << "the other screen's animation goes on";
        EXPECT_FALSE(toastShows());
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        EXPECT_EQ(navigation->topViewController(), root);
        // Releasing the claim and all replies, then waiting out a toast's show time, resets the
        // shared state before the next row.
        othersWait.letGo();
        service.releaseAll();
        env.fastForwardBy(StatusBar::kShowSeconds);
    }
}

}
