// Two requests of one screen wait together, each under its own claim on the
// shared loading animation: the first to end leaves the animation drawn
// while the other still waits, and the other's end takes it away.

#include "ActivityCentre/GuessViewController.h"
#include "ActivityCentre/VisitViewController.h"
#include "Base/MyUserDefault.h"
#include "Community/MessageCell.h"
#include "Community/MessageViewController.h"
#include "Community/QuestTable.h"
#include "Presentation/LoadingView.h"
#include "PrizeExchange/RewardViewController.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/TableView.h"
#include "UI/WebView.h"
#include "Wire/BeanBalance.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/ScreenPixels.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/ActivityReplies.h"
#include "support/Wire/AwardReplies.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Picks one pair of requests in startBoth, endFirst and endSecond. Guess and GuessLateBet share
// the failed-bet setup and differ only in which bet reply ends first.
enum class Screen { MessageCentre, MessageCentreTabs, PrizeTab, Invitation, Guess, GuessLateBet };

// One parameter row: name becomes the test's name through the suffix generator and its printed
// form through PrintTo, while first and second only label the failure messages.
struct OverlapRow {
    const char* name;
    Screen screen;
    // The request that ends first, and the one still waiting then.
    const char* first;
    const char* second;
};

// gtest finds this overload by argument-dependent lookup, so a failing row prints as its name
// rather than as its raw bytes.
void PrintTo(const OverlapRow& row, std::ostream* out)
{
    *out << row.name;
}

// The message list and each delete go through this one method, so every request in the
// MessageCentre rows is counted under it.
constexpr const char* kMessages = "GetMyMsg";
constexpr const char* kQuestions = "CommonQuestion";
// Held once per delete; each delete's arrival removes one of the three messages, taking the list
// from 3 to 2 and then to 1.
constexpr const char* kDeleted = R"({"flag":1,"body":{"Type":"del"}})";
constexpr const char* kThreeMessages =
    R"({"flag":1,"body":{"CurPage":1,"MaxPage":1,"Msg":[)"
    R"({"Id":11,"Msg":"一","Status":"1","Time":1700000000,"Type":1},)"
    R"({"Id":12,"Msg":"二","Status":"1","Time":1700000000,"Type":1},)"
    R"({"Id":13,"Msg":"三","Status":"1","Time":1700000000,"Type":1}]}})";
// Two questions, so endSecond can wait for the questions table to reach exactly two entries.
constexpr const char* kTwoQuestions = R"({"flag":1,"body":{"Question":[{"Title":"如何赚金豆？","Content":"完成任务即可获得金豆。"},)"
                                      R"({"Title":"多久到账？","Content":"一个工作日内。"}]}})";
constexpr const char* kInviteInfo =
    R"({"flag":1,"body":{"Info":"每邀请好友得金豆","Method":[{"Output":"第一段邀请","Url":"http://site/1"}],)"
    R"("FriendNum":3,"FriendGold":150,"YGold":200,"TGold":100}})";
// Served as a plain page to the invitation's guide tab and never held, so its loading ends on its
// own; that end is the Invitation row's first.
constexpr const char* kGuidePage = "<html><body><h2>邀请攻略</h2><p>邀请好友，赚取金豆。</p></body></html>";

class OverlappingRequestsTest : public ScreenTest, public ::testing::WithParamInterface<OverlapRow> {
protected:
    // Far fewer of the animation's pixels than a render shows of it.
    static constexpr std::size_t kDrawnPixels = 20;
    // The balance question's time-outs come this long before the page's.
    static constexpr double kBalanceAheadSeconds = ServiceRequest::kTimeOutSeconds / 2;
    // Index into the guess screen's buttons tapped to choose the bet; endFirst recognises a taken
    // bet when guess_betsNum reads this same digit.
    static constexpr int kBetDigit = 6;

    OverlappingRequestsTest() { signIn(); }

    // Reads the shared loading view: a null animation view means no animation is up.
    static bool loadingShows() { return LoadingView::showLoadingView().animationView() != nullptr; }

    // Opens the row's screen and sends both requests, both held.
    void startBoth(Screen screen)
    {
        // Each helper returns void, so `return helper()` just ends the case; the helpers' ASSERTs
        // return only from themselves, which is why the test wraps this call in
        // ASSERT_NO_FATAL_FAILURE.
        switch (screen) {
        case Screen::MessageCentre:
            return startTwoDeletes();
        case Screen::MessageCentreTabs:
            return startMessagesAndQuestions();
        case Screen::PrizeTab:
            return startBalanceAndPrizes();
        case Screen::Invitation:
            return startWaysAndGuide();
        case Screen::Guess:
            return startInfoAfterAFailedBetAndAnotherBet();
        case Screen::GuessLateBet:
            return startInfoAfterAFailedBet();
        }
    }

    // The first request's end comes; the second still waits.
    void endFirst(Screen screen)
    {
        switch (screen) {
        case Screen::MessageCentre:
            // held_[0] is the first delete's reply, pushed first in startTwoDeletes.
            held_.at(0)->release();
            ASSERT_TRUE(env.runUntil([&] { return centre_->list().entries().size() == 2; }));
            return;
        case Screen::MessageCentreTabs:
            held_.at(0)->release();
            // Waits on the message list's requesting flag clearing rather than on a row count.
            ASSERT_TRUE(env.runUntil([&] { return !centre_->list().isRequesting(); }));
            return;
        case Screen::PrizeTab:
            // Nothing is released here. The balance question's third send had already waited
            // kBalanceAheadSeconds, so this second half brings it to a full time-out T (T/2 + T/2)
            // and it gives up. The prize page, sent after it, has waited only T/2 and still waits.
            env.fastForwardBy(kBalanceAheadSeconds);
            ASSERT_FALSE(prizes_->isRequestingWithGold()) << "the balance question gave up";
            ASSERT_TRUE(prizes_->isRequesting());
            return;
        case Screen::Invitation:
            // The guide page's end is its web view finishing the load; the invite info's reply
            // stays held.
            ASSERT_TRUE(env.runUntil([&] { return invitation_->webView() && !invitation_->webView()->isLoading(); }));
            return;
        case Screen::Guess:
        case Screen::GuessLateBet:
            (screen == Screen::Guess ? secondBetHeld_ : betHeld_)->release();
            ASSERT_TRUE(env.runUntil([&] { return guess_->guess()->guess_betsNum() == kBetDigit; }))
                << "the bet was taken";
            return;
        }
    }

    // The second request's end comes.
    void endSecond(Screen screen)
    {
        switch (screen) {
        case Screen::MessageCentre:
            // held_[1] is the second delete's reply, taking the list from 2 messages to 1.
            held_.at(1)->release();
            ASSERT_TRUE(env.runUntil([&] { return centre_->list().entries().size() == 1; }));
            return;
        case Screen::MessageCentreTabs:
            held_.at(1)->release();
            ASSERT_TRUE(env.runUntil([&] { return centre_->questTable()->entries().size() == 2; }));
            return;
        case Screen::PrizeTab:
            // held_[0] is the prize page, because startBalanceAndPrizes inserts it ahead of the
            // three balance replies.
            held_.at(0)->release();
            ASSERT_TRUE(env.runUntil([&] { return !prizes_->isRequesting(); }));
            return;
        case Screen::Invitation:
            held_.at(0)->release();
            ASSERT_TRUE(waitForRepliesToArrive());
            return;
        case Screen::Guess:
        case Screen::GuessLateBet: {
            // Keeps the object shown now, so the info's arrival is seen as guess() being replaced
            // by a different object.
            const auto shown = guess_->guess();
            infoHeld_->release();
            ASSERT_TRUE(env.runUntil([&] { return guess_->guess() != shown; })) << "the info came";
            return;
        }
        }
    }

private:
    // Shows a blank root controller and pushes the screen onto it; the one-tick wait lets the
    // animated push run before the screen is used.
    std::shared_ptr<kit::NavigationController> pushOnARoot(const std::shared_ptr<kit::ViewController>& screen)
    {
        auto navigation = show(kit::ViewController::create());
        navigation->pushViewController(screen, true);
        touch.wait(1);
        return navigation;
    }

    void longPressMessageAtRow(int row)
    {
        // The cell is fetched from the table at the given row of section 0; a long press on its
        // bubble brings up an alert whose delete button is tapped.
        const auto cell = std::dynamic_pointer_cast<MessageCell>(
            centre_->messageTable()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(row, 0)));
        ASSERT_TRUE(cell);
        touch.press(cell->bubbleView());
        touch.wait(1);
        touch.release();
        ASSERT_TRUE(tapAlertButton("删除"));
    }

    // Two messages deleted, each before the other's answer.
    void startTwoDeletes()
    {
        // The first page is answered unheld, so the list fills to three and the animation goes
        // away before the two held delete replies are queued. Each long press then sends one more
        // request, making the counts 2 and 3.
        service.reply("MyCenterUI", kMessages, kThreeMessages);
        centre_ = MessageViewController::create();
        navigation_ = pushOnARoot(centre_);
        ASSERT_TRUE(waitForRequests("MyCenterUI", kMessages));
        ASSERT_TRUE(env.runUntil([&] { return centre_->list().entries().size() == 3 && !loadingShows(); }));
        held_.push_back(service.replyHeld("MyCenterUI", kMessages, kDeleted));
        held_.push_back(service.replyHeld("MyCenterUI", kMessages, kDeleted));
        longPressMessageAtRow(1);
        ASSERT_TRUE(waitForRequests("MyCenterUI", kMessages, 2));
        touch.wait(1);
        longPressMessageAtRow(3);
        ASSERT_TRUE(waitForRequests("MyCenterUI", kMessages, 3));
    }

    // The messages' first page, and the common questions asked for as their
    // tab is chosen meanwhile.
    void startMessagesAndQuestions()
    {
        // Both replies are held before the screen exists: the push asks for the messages, and the
        // tab tap asks for the questions.
        held_.push_back(service.replyHeld("MyCenterUI", kMessages, kThreeMessages));
        held_.push_back(service.replyHeld("MyCenterUI", kQuestions, kTwoQuestions));
        centre_ = MessageViewController::create();
        navigation_ = pushOnARoot(centre_);
        ASSERT_TRUE(waitForRequests("MyCenterUI", kMessages));
        const auto tab = buttonShowing("常见问题");
        ASSERT_TRUE(tab);
        touch.tap(tab);
        ASSERT_TRUE(waitForRequests("MyCenterUI", kQuestions));
    }

    // The balance question the prize tab joins, out since before the tab's
    // first page was asked for, and that page.
    void startBalanceAndPrizes()
    {
        MyUserDefault::standardUserDefaults().setIsShowDutyView(1);
        prizes_ = RewardViewController::create();
        navigation_ = show(prizes_);
        // Three held balance replies are queued. The loop asserts each send appears: after sends 1
        // and 2 it fast-forwards a full time-out, and the next send's arrival is what confirms the
        // resend. After send 3 it moves on only kBalanceAheadSeconds, so that send is half-way to
        // its time-out when the page is asked for.
        for (int send = 0; send < 3; ++send)
            held_.push_back(service.replyHeld("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(1)));
        BeanBalance::shared().refresh();
        for (std::size_t sent = 1; sent <= 3; ++sent) {
            ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", sent));
            env.fastForwardBy(sent < 3 ? ServiceRequest::kTimeOutSeconds : kBalanceAheadSeconds);
        }
        // Put at the front so held_[0] names the page; the balance replies stay held until
        // releaseAll.
        held_.insert(held_.begin(), service.replyHeld("AwardUI", "GetAwardList",
                                                      AwardReplies::awardPage({.awards = AwardReplies::prizes(4)})));
        prizes_->initWithObjects();
        prizes_->requestForUserBeans();
        ASSERT_TRUE(waitForRequests("AwardUI", "GetAwardList"));
        // Confirms the page was asked for while the balance question was still out.
        ASSERT_TRUE(prizes_->isRequestingWithGold());
    }

    // The ways to invite, and the guide page loaded as its tab is chosen
    // meanwhile.
    void startWaysAndGuide()
    {
        held_.push_back(service.replyHeld("MyCenterUI", "GetInviteInfo", kInviteInfo));
        service.replyNotJSON("page", "detail", kGuidePage);
        invitation_ = VisitViewController::create();
        navigation_ = pushOnARoot(invitation_);
        ASSERT_TRUE(waitForRequests("MyCenterUI", "GetInviteInfo"));
        const auto tab = buttonShowing(VisitViewController::kGuideTab);
        ASSERT_TRUE(tab);
        touch.tap(tab);
        ASSERT_TRUE(waitForRequests("page", "detail"));
    }

    // A bet that timed out has the period's info asked for; the bet's late
    // reply comes before that info.
    void startInfoAfterAFailedBet()
    {
        // The screen's first info is held and then released, so the screen is up and the animation
        // gone before any bet is placed.
        const auto first = service.replyHeld("ActivityUI", "GetGuessGoldInfo", ActivityReplies::guessInfo({}));
        guess_ = GuessViewController::init();
        navigation_ = pushOnARoot(guess_);
        ASSERT_TRUE(waitForRequests("ActivityUI", "GetGuessGoldInfo"));
        first->release();
        ASSERT_TRUE(env.runUntil([&] { return guess_->guess() && !loadingShows(); }));
        touch.tap(guess_->btnAry().at(kBetDigit));
        env.runUntilIdle();

        // Both replies are queued before the bet tap. The bet's reply stays held past a full
        // time-out, and the screen's second info request after that time-out is the one infoHeld_
        // answers.
        betHeld_ = service.replyHeld("ActivityUI", "JoinGuessGold", ActivityReplies::betTaken());
        infoHeld_ = service.replyHeld("ActivityUI", "GetGuessGoldInfo", ActivityReplies::guessInfo({}));
        touch.tap(guess_->betsBtn());
        ASSERT_TRUE(waitForRequests("ActivityUI", "JoinGuessGold"));
        env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
        ASSERT_TRUE(waitForRequests("ActivityUI", "GetGuessGoldInfo", 2));
    }

    // As above, and the same bet is placed again before that info comes.
    void startInfoAfterAFailedBetAndAnotherBet()
    {
        // Stops this helper too if the shared setup fails an assertion.
        ASSERT_NO_FATAL_FAILURE(startInfoAfterAFailedBet());
        // A second bet is sent while the first bet's late reply and the info are both still held.
        secondBetHeld_ = service.replyHeld("ActivityUI", "JoinGuessGold", ActivityReplies::betTaken());
        touch.tap(guess_->betsBtn());
        ASSERT_TRUE(waitForRequests("ActivityUI", "JoinGuessGold", 2));
    }

    // Indexed by endFirst and endSecond per row; betHeld_, infoHeld_ and secondBetHeld_ are set
    // only by the Guess rows.
    std::vector<std::shared_ptr<ScriptedServer::Hold>> held_;
    std::shared_ptr<ScriptedServer::Hold> betHeld_;
    std::shared_ptr<ScriptedServer::Hold> infoHeld_;
    std::shared_ptr<ScriptedServer::Hold> secondBetHeld_;
    std::shared_ptr<kit::NavigationController> navigation_;
    std::shared_ptr<MessageViewController> centre_;
    std::shared_ptr<RewardViewController> prizes_;
    std::shared_ptr<VisitViewController> invitation_;
    std::shared_ptr<GuessViewController> guess_;
};

TEST_P(OverlappingRequestsTest, TheFirstToEndLeavesTheAnimationDrawnWhileTheOtherWaits)
{
    const OverlapRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(startBoth(row.screen));
    // Lets a frame draw before its animation pixels are counted.
    touch.wait(1);
    EXPECT_GT(ScreenPixels::loadingAnimationInk(), kDrawnPixels) << "both wait";

    ASSERT_NO_FATAL_FAILURE(endFirst(row.screen));
    touch.wait(1);
    EXPECT_GT(ScreenPixels::loadingAnimationInk(), kDrawnPixels) << row.first << " ended, " << row.second << " waits";

    ASSERT_NO_FATAL_FAILURE(endSecond(row.screen));
    touch.wait(1);
    // Checks both the claim's effect on the view and the drawn ink reaching zero.
    EXPECT_FALSE(loadingShows()) << row.second << " ended too";
    EXPECT_EQ(ScreenPixels::loadingAnimationInk(), 0u);

    // The replies still held (an earlier send's) end before the test does.
    service.releaseAll();
    ASSERT_TRUE(waitForRepliesToArrive());
}

// The suffix generator names each test instance by its row's name.
INSTANTIATE_TEST_SUITE_P(
    Screens, OverlappingRequestsTest,
    ::testing::Values(
        OverlapRow{"MessageCentreTwoDeletes", Screen::MessageCentre, "the first delete", "the second delete"},
        OverlapRow{"MessageCentreMessagesAndCommonQuestions", Screen::MessageCentreTabs, "the messages' page",
                   "the common questions"},
        OverlapRow{"PrizeTabBalanceAndFirstPage", Screen::PrizeTab, "the balance question", "the first page"},
        OverlapRow{"InvitationGuideAndWays", Screen::Invitation, "the guide page", "the ways to invite"},
        OverlapRow{"GuessSecondBetAndInfoAfterAFailedBet", Screen::Guess, "the second bet",
                   "the info asked after the failed bet"},
        OverlapRow{"GuessLateBetReplyAndInfoAfterIt", Screen::GuessLateBet, "the failed bet's late reply",
                   "the info asked after it"}),
    [](const ::testing::TestParamInfo<OverlapRow>& info) { return std::string(info.param.name); });

}
