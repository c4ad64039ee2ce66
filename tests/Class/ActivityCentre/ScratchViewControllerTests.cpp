/*
 * Drives the scratch-card screen through a scripted service. The screen asks GetScratchInfo for
 * chances, level and prizes and lets the finger scratch the card; once enough is scratched it
 * sends one JoinScratch claim, then shows the prize and offers the next card on the button. The
 * fixture signs in and shows a navigation controller, and open pushes the screen and waits a
 * second for it to appear. Replies are set before the requests they answer, and replyHeld keeps an
 * answer back until released, so tests can act while a claim is in flight.
 */
#include "ActivityCentre/ScratchViewController.h"

#include "Presentation/ActionNotice.h"
#include "Presentation/LoadingView.h"
#include "Presentation/StatusBar.h"
#include "UI/NavigationController.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/ActivityReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ScratchViewControllerTest : public ScreenTest {
protected:
    std::shared_ptr<kit::NavigationController> navigation = show(kit::ViewController::create());

    void SetUp() override { signIn(); }

    std::shared_ptr<ScratchViewController> open()
    {
        auto screen = ScratchViewController::init();
        navigation->pushViewController(screen, true);
        touch.wait(1.0);
        return screen;
    }

    // Scratches the card row by row, from its top, until `rows` rows were
    // swept from edge to edge.
    void scratchRows(const ScratchViewController& screen, int rows)
    {
        // The card's bounds are converted with no target view, which gives the coordinates the
        // touch driver is given.
        const kit::Rect card = screen.scratchImageView()->convertRectTo(screen.scratchImageView()->bounds(), nullptr);
        for (int row = 0; row < rows; ++row) {
            // Rows start 5 points below the card's top and lie 10 apart; each drag keeps 2 points
            // inside either edge and takes 40 steps over 0.4 seconds.
            const double y = card.minY() + 5 + 10 * row;
            touch.drag({card.minX() + 2, y}, {card.maxX() - 2, y}, 40, 0.4);
        }
        // Running until idle lets the card's progress reports, and any claim they trigger, go out
        // before the test checks.
        env.runUntilIdle();
    }

    bool loadingShows() const { return LoadingView::showLoadingView().animationView() != nullptr; }
};

TEST_F(ScratchViewControllerTest, ShowsChancesPrizesAndTheLevelUnderTheCard)
{
    service.reply("ActivityUI", "GetScratchInfo", ActivityReplies::scratchInfo({.chances = 2, .level = 1}));
    const auto screen = open();
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetScratchInfo"));
    // The screen's scratch model is set once the info reply is read, so waiting for it also waits
    // for the reply.
    env.runUntil([&] { return screen->scratch() != nullptr; });

    EXPECT_EQ(screen->headView()->rightLab()->text(), "刮奖次数：2");
    EXPECT_EQ(screen->awardsLab()->text(), "特 等 奖");
    // The level label lies centred under the card, so scratching uncovers it.
    EXPECT_EQ(screen->awardsLab()->center(), screen->scratchImageView()->frame().center());
    EXPECT_EQ(screen->scratchContentView()->scratchContents(),
              (std::vector<std::string>{"1000", "500", "200", "100", "50", "20", "10"}));
    EXPECT_TRUE(screen->scratchImageView()->isCanScratch());
    EXPECT_FALSE(screen->scratchBtn()->isEnabled());
    EXPECT_EQ(screen->scratchBtn()->currentTitle(), "请刮开刮奖区图层");
    EXPECT_FALSE(loadingShows());
}

TEST_F(ScratchViewControllerTest, LevelsOutsideTheSevenShowNoNameAndPrizesGoWhereTheyFit)
{
    service.reply("ActivityUI", "GetScratchInfo",
                  ActivityReplies::scratchInfo({.chances = 1, .level = 9, .prizes = {{3, 30}, {1, 10}, {9, 90}}}));
    const auto screen = open();
    env.runUntil([&] { return screen->scratch() != nullptr; });
    // Level 9 lies outside the seven named levels, so the label is empty; the prizes are listed by
    // level, 1, 3, 9, not in the reply's order.
    EXPECT_EQ(screen->awardsLab()->text(), "");
    EXPECT_EQ(screen->scratchContentView()->scratchContents(), (std::vector<std::string>{"10", "30", "90"}));
}

TEST_F(ScratchViewControllerTest, HalfTheCardClaimsOnceAndTheNextCardComesWithTheButton)
{
    service.reply("ActivityUI", "GetScratchInfo", ActivityReplies::scratchInfo({.chances = 2, .level = 3}));
    const auto screen = open();
    env.runUntil([&] { return screen->scratch() != nullptr; });
    auto held = service.replyHeld("ActivityUI", "JoinScratch", ActivityReplies::scratchClaim(6, 1));

    // Five rows reach the share at which the claim is sent; the sixth row, with the claim still
    // held, must send no second one.
    scratchRows(*screen, 5);
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinScratch"));
    scratchRows(*screen, 1);
    EXPECT_EQ(service.requestsFor("ActivityUI", "JoinScratch").size(), 1u) << "one claim while it is in flight";
    EXPECT_GE(screen->scratchImageView()->maskingProgress(), 0.5f);

    held->release();
    ASSERT_TRUE(env.runUntil([&] { return screen->scratchBtn()->isEnabled(); }));
    EXPECT_EQ(screen->scratchBtn()->currentTitle(), "再次刮奖");
    EXPECT_EQ(screen->headView()->rightLab()->text(), "刮奖次数：1");
    // After the claim the card view is gone, which leaves the level label open.
    EXPECT_FALSE(screen->scratchImageView()) << "the prize lies open";
    EXPECT_EQ(screen->awardsLab()->text(), "二 等 奖");

    // The tap builds a fresh card, so its share starts at 0 and the button waits for it to be
    // scratched again.
    touch.tap(screen->scratchBtn());
    ASSERT_TRUE(screen->scratchImageView());
    EXPECT_EQ(screen->scratchImageView()->superview(), screen->ms());
    EXPECT_EQ(screen->scratchImageView()->frame().center(), screen->awardsLab()->center())
        << "the next card lies over the level label";
    EXPECT_EQ(screen->scratchImageView()->maskingProgress(), 0.0f);
    EXPECT_EQ(screen->awardsLab()->text(), "五 等 奖");
    EXPECT_FALSE(screen->scratchBtn()->isEnabled());
}

TEST_F(ScratchViewControllerTest, AFingerStillOnTheClaimedCardClaimsNoOtherCard)
{
    service.reply("ActivityUI", "GetScratchInfo", ActivityReplies::scratchInfo({.chances = 2, .level = 3}));
    const auto screen = open();
    env.runUntil([&] { return screen->scratch() != nullptr; });
    const kit::Rect card = screen->scratchImageView()->convertRectTo(screen->scratchImageView()->bounds(), nullptr);
    auto held = service.replyHeld("ActivityUI", "JoinScratch", ActivityReplies::scratchClaim(6, 1));
    scratchRows(*screen, 5);
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinScratch"));

    // 55 points down is the sixth row, below the five already scratched; the finger is pressed
    // before the reply and moved only after the next card is offered.
    const double y = card.minY() + 55;
    touch.press({card.minX() + 2, y});
    held->release();
    ASSERT_TRUE(env.runUntil([&] { return screen->scratchBtn()->isEnabled(); }));
    // A reply is ready so that a wrongly sent claim would not hang; the request count then shows
    // whether one went out.
    service.reply("ActivityUI", "JoinScratch", ActivityReplies::scratchClaim(5, 0));
    constexpr int kMoves = 20;
    // The finger sweeps the row from edge to edge in 20 moves across the claimed card's area.
    for (int move = 1; move <= kMoves; ++move)
        touch.move({card.minX() + 2 + (card.width() - 4) * move / kMoves, y});
    touch.release();
    env.runUntilIdle();

    EXPECT_EQ(service.requestsFor("ActivityUI", "JoinScratch").size(), 1u)
        << "the next card, not yet shown, was claimed";
    EXPECT_EQ(screen->headView()->rightLab()->text(), "刮奖次数：1");
}

TEST_F(ScratchViewControllerTest, AClaimThatTimedOutIsSentAgainForTheSameCard)
{
    service.reply("ActivityUI", "GetScratchInfo", ActivityReplies::scratchInfo({.chances = 2, .level = 3}));
    const auto screen = open();
    env.runUntil([&] { return screen->scratch() != nullptr; });
    // The first claim gets no answer before its time-out.
    const auto unanswered = service.replyHeld("ActivityUI", "JoinScratch", ActivityReplies::scratchClaim(2, 1));
    scratchRows(*screen, 5);
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinScratch"));
    // Moving the clock 11 seconds lets the first claim time out unanswered, and one more row then
    // resends it.
    constexpr double kPastTheTimeOutSeconds = 11;
    env.fastForwardBy(kPastTheTimeOutSeconds);

    service.reply("ActivityUI", "JoinScratch", ActivityReplies::scratchClaim(2, 1));
    scratchRows(*screen, 1);
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinScratch", 2));
    const auto claims = service.paramsFor("ActivityUI", "JoinScratch");
    EXPECT_EQ(claims[0]["random"], claims[1]["random"]) << "the same card's token";
    EXPECT_FALSE(claims[0]["RequestToken"].stringValue().empty());
    EXPECT_EQ(claims[0]["RequestToken"], claims[1]["RequestToken"]) << "the same claim, which the service pays once";
    ASSERT_TRUE(env.runUntil([&] { return screen->scratchBtn()->isEnabled(); }));
}

TEST_F(ScratchViewControllerTest, AClaimIsTheSameClaimUntilTheServiceSaysHowItEnded)
{
    service.reply("ActivityUI", "GetScratchInfo", ActivityReplies::scratchInfo({.chances = 2, .level = 3}));
    const auto screen = open();
    env.runUntil([&] { return screen->scratch() != nullptr; });
    // Each answer is held until its claim went, so that the finger still
    // scratching sends no other claim meanwhile.
    const auto claim = [&](std::string reply, std::size_t sent) {
        const auto held = service.replyHeld("ActivityUI", "JoinScratch", std::move(reply));
        // sent is the claim count expected after this step. The first claim needs five rows to
        // pass the half; later ones need one more row on a card already past it, because a claim
        // that did not end leaves the same card in place.
        scratchRows(*screen, sent == 1 ? 5 : 1);
        ASSERT_TRUE(waitForRequests("ActivityUI", "JoinScratch", sent));
        held->release();
        // Waiting until the screen is no longer claiming makes each step start from a settled
        // screen.
        ASSERT_TRUE(env.runUntil([&] { return !screen->isClaiming(); }));
    };

    claim("<html>busy</html>", 1);
    ASSERT_TRUE(env.runUntil([&] { return toastShows(ActionNotice::kUnknownText); }));
    EXPECT_FALSE(loadingShows());
    EXPECT_FALSE(screen->scratchBtn()->isEnabled()) << "no prize was shown";
    // Letting the toast's show time pass keeps it from answering the next toastShows check.
    env.fastForwardBy(StatusBar::kShowSeconds);

    // A failure code is an answer the service gave, so no unknown-reply toast shows.
    claim(ServiceReplies::failure(-1003), 2);
    EXPECT_FALSE(toastShows(ActionNotice::kUnknownText));
    claim(ActivityReplies::scratchClaim(2, 1), 3);
    ASSERT_TRUE(env.runUntil([&] { return screen->scratchBtn()->isEnabled(); }));

    const auto claims = service.paramsFor("ActivityUI", "JoinScratch");
    ASSERT_EQ(claims.size(), 3u);
    EXPECT_FALSE(claims[0]["RequestToken"].stringValue().empty());
    EXPECT_EQ(claims[1]["RequestToken"], claims[0]["RequestToken"]) << "an unreadable reply told nothing";
    EXPECT_NE(claims[2]["RequestToken"], claims[1]["RequestToken"]) << "after a refusal, a new claim";
}

TEST_F(ScratchViewControllerTest, WithoutChancesTheCardCannotBeScratchedAndInvitesFriends)
{
    service.reply("ActivityUI", "GetScratchInfo", ActivityReplies::scratchInfo({.chances = 0, .level = 0}));
    const auto screen = open();
    env.runUntil([&] { return screen->scratch() != nullptr; });
    EXPECT_EQ(screen->awardsLab()->text(), "");
    EXPECT_FALSE(screen->scratchImageView()->isCanScratch());
    touch.tap(screen->scratchImageView());
    EXPECT_TRUE(toastShows("邀请好友可以获取更多刮奖机会哦"));
}

TEST_F(ScratchViewControllerTest, ARefusedInfoStopsTheLoadingAndLeavesTheCardUntouchable)
{
    service.reply("ActivityUI", "GetScratchInfo", ServiceReplies::failure(-1003));
    const auto screen = open();
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetScratchInfo"));
    ASSERT_TRUE(env.runUntil([&] { return !loadingShows(); }));
    // Loading must stop even though no info arrived, so the test waits for that rather than for a
    // scratch model.
    EXPECT_FALSE(screen->scratchImageView()->isUserInteractionEnabled());
    EXPECT_EQ(screen->headView()->rightLab()->text(), "刮奖次数：");
}

}
