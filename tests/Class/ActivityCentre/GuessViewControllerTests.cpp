/*
 * Drives GuessViewController, the number-guess game, through a scripted service. It covers the
 * round info from GetGuessGoldInfo, the countdown to the close of betting, choosing one of ten
 * digits, and placing a bet with JoinGuessGold. The fixture signs in with a balance one above the
 * 100 limit and opens the screen with its info reply held until the push ends, so the countdown
 * starts at a known moment. Helpers read the digit buttons by position and by tag. Tests cover the
 * balance and digit checks; taken, refused, unreadable and late bet replies; retries of the info
 * request; and the last period's result.
 */
#include "ActivityCentre/GuessViewController.h"

#include "Base/MyUserDefault.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/LoadingView.h"
#include "Presentation/StatusBar.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/ActivityReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The gold limit the replies announce. The screen accepts a bet only for balances strictly above
// it.
constexpr int kGoldLimit = 100;

class GuessViewControllerTest : public ScreenTest {
protected:
    std::shared_ptr<kit::NavigationController> navigation = show(kit::ViewController::create());

    void SetUp() override
    {
        signIn();
        // A balance of 101 passes the limit check, so tests that do not set their own balance can
        // bet.
        MyUserDefault::standardUserDefaults().setUserBeanNum(kGoldLimit + 1);
    }

    // Opens the screen and lets the info reply in once the push is over, so
    // that its countdown starts at a known moment of the virtual clock.
    std::shared_ptr<GuessViewController> open(const ActivityReplies::GuessInfo& info = {})
    {
        // Requests are counted before opening, so the wait below expects exactly one more, even
        // when an earlier row opened the screen too.
        const auto before = service.requestsFor("ActivityUI", "GetGuessGoldInfo").size();
        auto held = service.replyHeld("ActivityUI", "GetGuessGoldInfo", ActivityReplies::guessInfo(info));
        auto screen = GuessViewController::init();
        navigation->pushViewController(screen, true);
        // One second of touch time lets the push animation end before the held reply is released.
        touch.wait(1.0);
        EXPECT_TRUE(waitForRequests("ActivityUI", "GetGuessGoldInfo", before + 1));
        held->release();
        EXPECT_TRUE(env.runUntil([&] { return screen->guess() != nullptr; }));
        env.runUntilIdle();
        return screen;
    }

    void leave()
    {
        navigation->popViewControllerAnimated(false);
        // Waiting out a toast's show time keeps one row's toast from being seen by the next.
        env.fastForwardBy(StatusBar::kShowSeconds);
    }

    const std::shared_ptr<kit::Button>& digit(const GuessViewController& screen, int value)
    {
        // Buttons are picked by their position in btnAry, which tests take to match the digit each
        // one shows.
        return screen.btnAry().at(static_cast<std::size_t>(value));
    }

    void choose(const GuessViewController& screen, int value)
    {
        touch.tap(digit(screen, value));
        env.runUntilIdle();
    }

    // Lands on a digit and lifts the finger far to its right, beyond the
    // control's tracking area, without the scroll view taking the touch.
    void dragOff(const GuessViewController& screen, int value)
    {
        // Two moves ending 130 points to the right take the finger outside the control's tracking
        // area. Moving only horizontally keeps the scroll view from claiming the drag.
        const kit::Point from = kit::TouchDriver::centerOf(*digit(screen, value));
        touch.press(from);
        touch.move({from.x + 40, from.y});
        touch.move({from.x + 130, from.y});
        touch.release({from.x + 130, from.y});
        env.runUntilIdle();
    }

    std::vector<int> highlightedDigits(const GuessViewController& screen) const
    {
        std::vector<int> digits;
        for (const auto& button : screen.btnAry()) {
            // Digits are reported by tag, so the result holds the chosen numbers themselves.
            if (button->isHighlighted())
                digits.push_back(button->tag());
        }
        return digits;
    }

    bool everyDigitDisabled(const GuessViewController& screen) const
    {
        for (const auto& button : screen.btnAry()) {
            if (button->isEnabled())
                return false;
        }
        return true;
    }

    void expectOwnNumberMarked(const GuessViewController& screen, int value)
    {
        EXPECT_TRUE(everyDigitDisabled(screen));
        EXPECT_FALSE(screen.betsBtn()->isEnabled());
        // The bet button's title names the bet number, built from the digit as text.
        EXPECT_EQ(screen.betsBtn()->currentTitle(), "您本轮投注的号码：" + std::to_string(value));
        EXPECT_EQ(digit(screen, value)->currentBackgroundImage(), picture("guessNum_selected"));
        EXPECT_EQ(digit(screen, value)->currentTitleColor(), GuessViewController::kDarkGrey);
        // The next digit, wrapping 9 to 0, must keep the normal background, which shows that only
        // the user's own number is marked.
        EXPECT_EQ(digit(screen, (value + 1) % 10)->currentBackgroundImage(), picture("guessNum_normal"));
    }

    static std::shared_ptr<const kit::Image> picture(const char* name)
    {
        return kit::Image::named(name, kit::Screen::main().scale());
    }

    bool loadingShows() const { return LoadingView::showLoadingView().animationView() != nullptr; }
};

TEST_F(GuessViewControllerTest, ShowsThePeriodAndCountsDownToTheCloseOfBetting)
{
    // With 3 seconds left, the time label reads 00:00:03, 00:00:02 and 00:00:01, one second apart.
    // At the third second betting closes: the digits and bet button are disabled, and the time
    // label starts where the 170-wide remain label ends.
    const auto screen = open({.pool = 5000, .players = 12, .secondsLeft = 3, .last = {.result = 4}});
    EXPECT_FALSE(loadingShows());
    EXPECT_EQ(screen->jindouNumLab()->text(), "5000");
    EXPECT_EQ(screen->joinNumLab()->text(), "12人参与");
    EXPECT_EQ(screen->headView()->rightBtn()->currentTitle(), "上轮开奖：4");
    EXPECT_EQ(screen->tipView()->heightArray().at(1)->text(), "1.账户金豆余额大于100即可参与竞猜；");
    EXPECT_EQ(screen->tipView()->heightArray().at(2)->text(), "2.每轮从0-9之间选一个号码进行押注，押注需花费10金豆；");
    EXPECT_FALSE(everyDigitDisabled(*screen));
    EXPECT_TRUE(screen->betsBtn()->isEnabled());

    for (const char* expected : {"00:00:03", "00:00:02", "00:00:01"}) {
        EXPECT_EQ(screen->timeLab()->text(), expected);
        env.fastForwardBy(1.0);
    }
    EXPECT_EQ(screen->remainLab()->text(), "已截止投注，");
    EXPECT_EQ(screen->remainLab()->frame().width(), 170);
    EXPECT_EQ(screen->timeLab()->text(), "等待开奖");
    EXPECT_EQ(screen->timeLab()->frame().minX(), screen->remainLab()->frame().maxX());
    EXPECT_TRUE(everyDigitDisabled(*screen));
    EXPECT_FALSE(screen->betsBtn()->isEnabled());
    EXPECT_EQ(screen->betsBtn()->currentTitle(), "本轮未投注");
    EXPECT_FALSE(screen->isCountingDown());
}

TEST_F(GuessViewControllerTest, APeriodWithNoTimeLeftClosesAtOnce)
{
    // Both zero and negative time left close betting without a single tick.
    for (const int secondsLeft : {0, -30}) {
        SCOPED_TRACE(secondsLeft);
        const auto screen = open({.secondsLeft = secondsLeft});
        EXPECT_EQ(screen->timeLab()->text(), "等待开奖");
        EXPECT_EQ(screen->betsBtn()->currentTitle(), "本轮未投注");
        EXPECT_TRUE(everyDigitDisabled(*screen));
        leave();
    }
}

TEST_F(GuessViewControllerTest, ALaterInfoReplacesTheCountdownAndNoneWritesAfterTheScreenLeft)
{
    const auto screen = open({.secondsLeft = 100});
    // Two seconds into a 100-second count, the label shows 100 − 2 = 98 seconds, 00:01:38.
    env.fastForwardBy(2.0);
    ASSERT_EQ(screen->timeLab()->text(), "00:01:38");

    // The second info starts a 10-second count that must replace the first. If both counts ran,
    // the label would alternate between them.
    service.reply("ActivityUI", "GetGuessGoldInfo", ActivityReplies::guessInfo({.secondsLeft = 10}));
    screen->requestToGetGuessMessage();
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetGuessGoldInfo", 2));
    ASSERT_TRUE(env.runUntil([&] { return screen->timeLab()->text() == "00:00:10"; }));
    for (const char* expected : {"00:00:09", "00:00:08", "00:00:07"}) {
        env.fastForwardBy(1.0);
        EXPECT_EQ(screen->timeLab()->text(), expected) << "only the later count shows";
    }

    // Keeping the label lets the test read it after the screen is popped. It must not change over
    // the next 20 seconds.
    const auto timeLab = screen->timeLab();
    navigation->popViewControllerAnimated(false);
    env.runUntilIdle();
    EXPECT_FALSE(screen->isCountingDown());
    const std::string left = timeLab->text();
    env.fastForwardBy(20.0);
    EXPECT_EQ(timeLab->text(), left);
}

TEST_F(GuessViewControllerTest, AChosenDigitStaysChosenUntilTheFingerLeavesItself)
{
    const auto screen = open();
    choose(*screen, 3);
    EXPECT_EQ(highlightedDigits(*screen), std::vector<int>{3});
    EXPECT_EQ(screen->localBetsNum(), 3);
    EXPECT_EQ(screen->betsBtn()->currentTitle(), "选择该号码进行投注");
    EXPECT_EQ(digit(*screen, 3)->currentBackgroundImage(), picture("guessNum_selected"));

    choose(*screen, 8);
    EXPECT_EQ(highlightedDigits(*screen), std::vector<int>{8});
    EXPECT_EQ(screen->localBetsNum(), 8);

    // Dragging off a digit other than the chosen one keeps the choice. Dragging off the chosen
    // digit clears it to -1 and resets the bet button's title.
    dragOff(*screen, 1);
    EXPECT_EQ(highlightedDigits(*screen), std::vector<int>{8}) << "dragging off another digit keeps the choice";
    EXPECT_EQ(screen->localBetsNum(), 8);
    EXPECT_EQ(screen->betsBtn()->currentTitle(), "选择该号码进行投注");

    dragOff(*screen, 8);
    EXPECT_TRUE(highlightedDigits(*screen).empty()) << "dragging off the chosen digit drops it";
    EXPECT_EQ(screen->localBetsNum(), -1);
    EXPECT_EQ(screen->betsBtn()->currentTitle(), "请选择投注号码");

    choose(*screen, 8);
    EXPECT_EQ(highlightedDigits(*screen), std::vector<int>{8});
    EXPECT_EQ(screen->localBetsNum(), 8);
}

TEST_F(GuessViewControllerTest, TheBetNeedsADigitAndABalanceAboveTheLimit)
{
    struct Case {
        const char* name;
        int chosen;
        long balance;
        const char* toast;
    };
    // The balance must exceed the limit: 100 is refused just like 0, and 101 goes through. With no
    // digit chosen, the digit toast shows instead. Refused cases must send no JoinGuessGold.
    const Case cases[] = {
        {"no digit", -1, kGoldLimit + 1, "请先选择投注号码"},
        {"balance at the limit", 5, kGoldLimit, "金豆需大于100才能投注"},
        {"balance below the limit", 5, 0, "金豆需大于100才能投注"},
        {"balance one above", 5, kGoldLimit + 1, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto before = service.requestsFor("ActivityUI", "JoinGuessGold").size();
        const auto screen = open({.goldLimit = kGoldLimit});
        MyUserDefault::standardUserDefaults().setUserBeanNum(test.balance);
        if (test.chosen >= 0)
            choose(*screen, test.chosen);
        if (test.toast) {
            touch.tap(screen->betsBtn());
            EXPECT_TRUE(toastShows(test.toast));
            env.fastForwardBy(1.0);
            EXPECT_EQ(service.requestsFor("ActivityUI", "JoinGuessGold").size(), before);
        } else {
            auto held = service.replyHeld("ActivityUI", "JoinGuessGold", ActivityReplies::betTaken());
            touch.tap(screen->betsBtn());
            ASSERT_TRUE(waitForRequests("ActivityUI", "JoinGuessGold", before + 1));
            // The bet is sent with the digit as text and the session id.
            EXPECT_EQ(lastParams("ActivityUI", "JoinGuessGold")["Bets"], kit::Value("5"));
            EXPECT_EQ(lastParams("ActivityUI", "JoinGuessGold")["sid"], kit::Value(kSessionId));
            EXPECT_TRUE(loadingShows());
            // A second tap while the first bet is held must not send another one.
            touch.tap(screen->betsBtn());
            env.fastForwardBy(1.0);
            EXPECT_EQ(service.requestsFor("ActivityUI", "JoinGuessGold").size(), before + 1) << "one bet in flight";
            held->release();
            ASSERT_TRUE(env.runUntil([&] { return !loadingShows(); }));
        }
        leave();
    }
}

TEST_F(GuessViewControllerTest, BeforeAnyBalanceCameTheLimitIsLeftToTheService)
{
    // Removing the stored key leaves no balance at all. The screen then skips its own limit check
    // and sends the bet.
    kit::UserDefaults::standardUserDefaults().removeObjectForKey("userBeanNum");
    ASSERT_FALSE(MyUserDefault::standardUserDefaults().getUserBeanNum());
    const auto screen = open({.goldLimit = kGoldLimit});
    choose(*screen, 5);
    service.reply("ActivityUI", "JoinGuessGold", ActivityReplies::betTaken());
    touch.tap(screen->betsBtn());
    EXPECT_FALSE(toastShows("金豆需大于100才能投注"));
    EXPECT_TRUE(waitForRequests("ActivityUI", "JoinGuessGold"));
}

TEST_F(GuessViewControllerTest, ATakenBetMarksTheOwnNumberAndCountsThePlayer)
{
    const auto screen = open({.players = 12});
    choose(*screen, 3);
    service.reply("ActivityUI", "JoinGuessGold", ActivityReplies::betTaken());
    touch.tap(screen->betsBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinGuessGold"));
    ASSERT_TRUE(env.runUntil([&] { return !screen->betsBtn()->isEnabled(); }));
    expectOwnNumberMarked(*screen, 3);
    // A taken bet adds the user to the player count, 12 to 13, and stores the digit on the round.
    EXPECT_EQ(screen->joinNumLab()->text(), "13人参与");
    EXPECT_EQ(screen->guess()->guess_betsNum(), 3);
    EXPECT_FALSE(loadingShows());
    EXPECT_FALSE(toastShows("投注失败"));
}

TEST_F(GuessViewControllerTest, ARefusedBetSaysSoAndAsksForThePeriodAgain)
{
    const auto screen = open();
    choose(*screen, 3);
    service.reply("ActivityUI", "JoinGuessGold", ActivityReplies::betRefused());
    service.reply("ActivityUI", "GetGuessGoldInfo", ActivityReplies::guessInfo({.players = 20}));
    touch.tap(screen->betsBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinGuessGold"));
    ASSERT_TRUE(env.runUntil([&] { return toastShows("投注失败"); }));
    // After a refusal the choice is cleared and the round info is requested again. Its 20 players
    // then show, and betting opens again.
    EXPECT_EQ(screen->localBetsNum(), -1);
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetGuessGoldInfo", 2));
    ASSERT_TRUE(env.runUntil([&] { return screen->joinNumLab()->text() == "20人参与"; }));
    EXPECT_FALSE(everyDigitDisabled(*screen));
    EXPECT_TRUE(screen->betsBtn()->isEnabled());
    EXPECT_FALSE(loadingShows());
}

TEST_F(GuessViewControllerTest, ABetThatTimedOutIsNotSentAgainButTheInfoTellsWhetherItWasTaken)
{
    const auto screen = open({.players = 12});
    choose(*screen, 6);
    auto held = service.replyHeld("ActivityUI", "JoinGuessGold", ActivityReplies::betTaken());
    touch.tap(screen->betsBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinGuessGold"));

    service.reply("ActivityUI", "GetGuessGoldInfo", ActivityReplies::guessInfo({.players = 13, .bet = 6}));
    // Ten seconds without a bet reply make the screen request the round info rather than resend
    // the bet. That info says bet 6 was taken, so the number is marked from it.
    env.fastForwardBy(10.0);
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetGuessGoldInfo", 2));
    ASSERT_TRUE(env.runUntil([&] { return screen->guess()->guess_betsNum() == 6; }));
    expectOwnNumberMarked(*screen, 6);
    EXPECT_EQ(screen->joinNumLab()->text(), "13人参与");
    EXPECT_FALSE(toastShows("投注失败"));
    EXPECT_FALSE(loadingShows());

    // The late reply's blocks hold the screen until it has been handled; it
    // leaves alone an animation this screen did not start.
    auto othersWait = LoadingView::showLoadingView().claim();
    // The held bet reply's handlers keep the screen alive. A drop in use_count after the release
    // shows they ran and let it go.
    const long heldByTheBet = screen.use_count();
    held->release();
    ASSERT_TRUE(env.runUntil([&] { return screen.use_count() < heldByTheBet; }));
    EXPECT_TRUE(loadingShows());
    EXPECT_EQ(service.requestsFor("ActivityUI", "JoinGuessGold").size(), 1u);
    EXPECT_EQ(screen->joinNumLab()->text(), "13人参与") << "the late acceptance counts nobody twice";
    othersWait.letGo();
}

TEST_F(GuessViewControllerTest, ABetIsTheSameBetUntilTheServiceSaysHowItEnded)
{
    const auto screen = open();
    choose(*screen, 3);
    // An unreadable reply says nothing about how the bet ended. The digit therefore stays chosen,
    // and the retry must carry the same RequestToken.
    service.replyNotJSON("ActivityUI", "JoinGuessGold", "<html>busy</html>");
    touch.tap(screen->betsBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinGuessGold"));
    ASSERT_TRUE(env.runUntil([&] { return toastShows(ActionNotice::kUnknownText); }));
    EXPECT_FALSE(loadingShows());
    EXPECT_FALSE(screen->isBetting());
    EXPECT_EQ(screen->localBetsNum(), 3) << "the digit stays chosen for another try";
    env.fastForwardBy(StatusBar::kShowSeconds);

    // Code -1003 is a refusal: the toast shows, the info is requested again, and the next bet gets
    // a fresh token.
    service.reply("ActivityUI", "JoinGuessGold", ServiceReplies::failure(-1003));
    const auto reloaded = service.replyHeld("ActivityUI", "GetGuessGoldInfo", ActivityReplies::guessInfo({}));
    touch.tap(screen->betsBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinGuessGold", 2));
    ASSERT_TRUE(env.runUntil([&] { return toastShows("投注失败"); }));
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetGuessGoldInfo", 2));
    // The round read again after the refusal is shown before the next bet.
    const auto shownRound = screen->guess();
    reloaded->release();
    ASSERT_TRUE(env.runUntil([&] { return screen->guess() != shownRound; }));
    env.fastForwardBy(StatusBar::kShowSeconds);

    choose(*screen, 3);
    service.reply("ActivityUI", "JoinGuessGold", ActivityReplies::betTaken());
    touch.tap(screen->betsBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinGuessGold", 3));
    ASSERT_TRUE(env.runUntil([&] { return !screen->betsBtn()->isEnabled(); }));

    // Tokens of the three sends: the first is non-empty, the second equals it, and the third is
    // new.
    const auto bets = service.paramsFor("ActivityUI", "JoinGuessGold");
    EXPECT_FALSE(bets[0]["RequestToken"].stringValue().empty());
    EXPECT_EQ(bets[1]["RequestToken"], bets[0]["RequestToken"]) << "an unreadable reply told nothing";
    EXPECT_NE(bets[2]["RequestToken"], bets[1]["RequestToken"]) << "after a refusal, a new bet";
}

TEST_F(GuessViewControllerTest, AnInfoWithTheUsersBetShowsItMarkedAndEverythingDisabled)
{
    // An info that names the user's bet marks the number at once, and it stays marked while time
    // passes.
    const auto screen = open({.bet = 7});
    expectOwnNumberMarked(*screen, 7);
    env.fastForwardBy(5.0);
    expectOwnNumberMarked(*screen, 7);
}

TEST_F(GuessViewControllerTest, TheLastPeriodShowsInTheCornerAndInTheDetails)
{
    struct Case {
        const char* name;
        ActivityReplies::LastPeriod last;
        const char* picture;
        const char* message;
    };
    // A bet of -1 shows as "-", and so does a winGold of 0. Only a bet equal to the result shows
    // the win picture.
    const Case cases[] = {
        {"no bet", {.result = 3, .bet = -1, .gold = 800, .winners = 4, .winGold = 0}, "prize_unwin",
         "开奖号码：3\n您的竞猜：-\n共发金豆：800（4人平分）\n您获金豆：-"},
        {"lost", {.result = 3, .bet = 5, .gold = 800, .winners = 4, .winGold = 0}, "prize_unwin",
         "开奖号码：3\n您的竞猜：5\n共发金豆：800（4人平分）\n您获金豆：-"},
        {"won", {.result = 3, .bet = 3, .gold = 800, .winners = 4, .winGold = 200}, "prize_win",
         "开奖号码：3\n您的竞猜：3\n共发金豆：800（4人平分）\n您获金豆：200"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto screen = open({.last = test.last});
        // Waiting out the corner picture's fade-out and fade-in leaves it at full alpha.
        env.fastForwardBy(GuessViewController::kFadeOutSeconds + GuessViewController::kFadeInSeconds);
        EXPECT_EQ(screen->winPrizeImgView()->image(), picture(test.picture));
        EXPECT_EQ(screen->winPrizeImgView()->alpha(), 1.0);
        EXPECT_EQ(screen->isWin(), std::string(test.picture) == "prize_win");

        // The corner picture and the head view's right button both open the same details alert.
        touch.tap(screen->winPrizeImgView());
        touch.wait(1.0);
        EXPECT_TRUE(alertShowing("上期竞猜详情", std::string(test.message)));
        ASSERT_TRUE(tapAlertButton("确定"));
        touch.tap(screen->headView()->rightBtn());
        touch.wait(1.0);
        EXPECT_TRUE(alertShowing("上期竞猜详情", std::string(test.message)));
        ASSERT_TRUE(tapAlertButton("确定"));
        leave();
    }
}

TEST_F(GuessViewControllerTest, TheInfoIsAskedThreeTimesAtMostAndTheLoadingStops)
{
    // Three held replies answer the first request and two retries. Each ten seconds without a
    // reply sends the next request.
    std::vector<std::shared_ptr<ScriptedServer::Hold>> held;
    for (int request = 0; request < 3; ++request)
        held.push_back(service.replyHeld("ActivityUI", "GetGuessGoldInfo", ActivityReplies::guessInfo({})));
    auto screen = GuessViewController::init();
    navigation->pushViewController(screen, true);
    for (int request = 1; request <= 3; ++request) {
        ASSERT_TRUE(waitForRequests("ActivityUI", "GetGuessGoldInfo", request));
        EXPECT_TRUE(loadingShows());
        env.fastForwardBy(10.0);
    }
    // After the third try the loading stops, and no fourth request follows even ten seconds later.
    EXPECT_FALSE(loadingShows());
    env.fastForwardBy(10.0);
    EXPECT_EQ(service.requestsFor("ActivityUI", "GetGuessGoldInfo").size(), 3u);
    for (const auto& hold : held)
        hold->release();
    // Replies released after the retries have stopped still load the round and start the
    // countdown.
    EXPECT_TRUE(env.runUntil([&] { return screen->guess() != nullptr; })) << "a late reply still loads the screen";
    EXPECT_TRUE(screen->isCountingDown());
}

TEST_F(GuessViewControllerTest, ARefusedInfoStopsTheLoadingAndLeavesEverythingDisabled)
{
    // A failure reply stops the loading and leaves no round, so the digits and the bet button stay
    // disabled.
    service.reply("ActivityUI", "GetGuessGoldInfo", ServiceReplies::failure(-1003));
    auto screen = GuessViewController::init();
    navigation->pushViewController(screen, true);
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetGuessGoldInfo"));
    ASSERT_TRUE(env.runUntil([&] { return !loadingShows(); }));
    EXPECT_TRUE(everyDigitDisabled(*screen));
    EXPECT_FALSE(screen->betsBtn()->isEnabled());
    EXPECT_EQ(screen->guess(), nullptr);
}

}
