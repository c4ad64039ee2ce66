/*
 * Drives the income log screen through a scripted service and simulated touches. Each test queues
 * replies for GetUserLog, pushes a fresh screen with open, waits with waitForLogReply until the
 * request count is reached and the loading animation is gone, then checks rows, sent parameters,
 * the stored badge baseline and alerts. The three tab buttons "全部", "收入" and "支出" send Type "0",
 * "1" and "2". Held replies and fastForwardBy make requests time out on purpose, so tests can
 * check resends, the network alert and screens left before their reply.
 */
#include "MyAccount/IncomeViewController.h"

#include "Base/MyUserDefault.h"
#include "Presentation/LoadingView.h"
#include "Presentation/NetPrompt.h"
#include "UI/AlertView.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/UserLogReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every request and reply in this file is keyed by this module and method pair, so request counts
// accumulate across screens within one test.
constexpr const char* kModule = "MyCenterUI";
constexpr const char* kLog = "GetUserLog";
// The flicks that take the list to its end.
constexpr int kFlicksToTheEnd = 3;

// The account tab's root, under which the log is pushed.
class AccountRoot : public kit::ViewController {};

// The members are initialised before the constructor body runs, so show(root) has already put the
// account root on screen when the session id is set.
class IncomeViewControllerTest : public ScreenTest {
protected:
    IncomeViewControllerTest() { signIn("sid-9"); }
    // Lets go every reply a test still holds, so no request is left waiting once the test ends.
    ~IncomeViewControllerTest() override { service.releaseAll(); }

    // A count of 0 is the case that leaves the stored baseline untouched. The one-second wait lets
    // the animated push finish, and the layout pass makes the rows exist before tests look for
    // labels.
    std::shared_ptr<IncomeViewController> open(int userLog = 0)
    {
        auto log = IncomeViewController::create();
        // The count is set before the push, so it is already in place when the screen appears and
        // stores it.
        log->setUserLog(userLog);
        navigation->pushViewController(log, true);
        touch.wait(1);
        window->layoutIfNeeded();
        return log;
    }

    // Waits for the `count`th request of the log and the end of its reply.
    bool waitForLogReply(std::size_t count)
    {
        // The loading animation going away marks the reply as handled. Waiting on the request
        // count alone would let a test read the table before the rows are in.
        return waitForRequests(kModule, kLog, count) &&
               env.runUntil([&] { return !LoadingView::showLoadingView().animationView(); });
    }

    std::string sentType(std::size_t index) const
    {
        // The index follows the order of sending: 0 is the opening request and 1 is the first tab
        // shown afterwards. at() throws if fewer requests were sent.
        return service.paramsFor(kModule, kLog).at(index)["Type"].stringValue();
    }

    // Flicks the list up until it rests at its end: the first flick of a
    // page's worth of rows already does, and so does each after it.
    void flickToTheEnd()
    {
        // Each drag goes from y 500 up to y 140, then waits three seconds so the deceleration
        // stops before the next flick.
        for (int flick = 0; flick < kFlicksToTheEnd; ++flick) {
            touch.fling({160, 500}, {160, 140});
            touch.wait(3);
        }
    }

    std::shared_ptr<IncomeCell> cellAt(const std::shared_ptr<UserLogTable>& list, int row)
    {
        // Returns null when the table gives back no cell, or one that is not an IncomeCell.
        return std::dynamic_pointer_cast<IncomeCell>(
            list->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(row, 0)));
    }

    std::shared_ptr<AccountRoot> root = std::make_shared<AccountRoot>();
    std::shared_ptr<kit::NavigationController> navigation = show(root);
    // Entry times are set relative to this clock reading, e.g. now - 60, so the first row's time
    // label can be checked as "今天".
    const long long now = static_cast<long long>(kit::Clock::now());
};

TEST_F(IncomeViewControllerTest, OpeningListsAllEntriesAndStoresTheBadgeBaseline)
{
    // The first entry is a spending of -500 and the second a gain of +30, so row 0 tests the
    // spending colour.
    service.reply(kModule, kLog,
                  UserLogReplies::page(1, 1, 2,
                                       {UserLogReplies::entry(2, "兑换奖品", "-500", now - 60),
                                        UserLogReplies::entry(1, "任务签到奖励", "+30", now - 120)}));
    // 25 is a nonzero count, so it becomes the stored baseline checked below.
    const auto log = open(25);
    ASSERT_TRUE(waitForLogReply(1));
    // The opening request asks for page 1 of the all tab, Type "0", under the signed-in session.
    EXPECT_EQ(lastParams(kModule, kLog), *kit::Value::parseJson(R"({"sid":"sid-9","PageNum":1,"Type":"0"})"));
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserLog().intValue(), 25);
    ASSERT_EQ(log->allTableview()->numberOfRowsInSection(0), 2);
    touch.wait(1);
    window->layoutIfNeeded();
    EXPECT_TRUE(labelShowing("收支明细"));
    EXPECT_TRUE(labelShowing("兑换奖品"));
    EXPECT_TRUE(labelShowing("+30"));
    const auto spent = cellAt(log->allTableview(), 0);
    ASSERT_TRUE(spent);
    EXPECT_EQ(spent->beanValue()->textColor(), IncomeCell::kSpendingColor);
    EXPECT_EQ(spent->timeLab()->text().substr(0, 6), "今天");
    // Only the visible tab loads on open, so exactly one request has gone out.
    EXPECT_EQ(service.requestsFor(kModule, kLog).size(), 1u) << "the other tabs wait until they are shown";
}

TEST_F(IncomeViewControllerTest, OpeningWithNoCountLeavesTheBaselineAlone)
{
    // This preset would be overwritten if a zero count were stored.
    MyUserDefault::standardUserDefaults().setUserLog(12);
    service.reply(kModule, kLog, UserLogReplies::page(1, 0, 0, {}));
    open(0);
    ASSERT_TRUE(waitForLogReply(1));
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserLog().intValue(), 12);
}

TEST_F(IncomeViewControllerTest, EachTabLoadsItsOwnKindOnceWhenFirstShown)
{
    // Request 1 belongs to the all tab. Each tab switch below adds one request, so requests 2 and
    // 3 carry Types "1" and "2".
    service.reply(kModule, kLog, UserLogReplies::page(1, 1, 2, UserLogReplies::entries(1, 2, now)));
    const auto log = open();
    ASSERT_TRUE(waitForLogReply(1));

    service.reply(kModule, kLog, UserLogReplies::page(1, 1, 1, {UserLogReplies::entry(1, "任务签到奖励", "+10", now)}));
    touch.tap(buttonShowing("收入"));
    ASSERT_TRUE(waitForLogReply(2));
    EXPECT_EQ(sentType(1), "1");
    EXPECT_EQ(log->incomeTableView()->numberOfRowsInSection(0), 1);

    service.reply(kModule, kLog, UserLogReplies::page(1, 1, 1, {UserLogReplies::entry(2, "兑换奖品", "-20", now)}));
    touch.tap(buttonShowing("支出"));
    ASSERT_TRUE(waitForLogReply(3));
    EXPECT_EQ(sentType(2), "2");
    EXPECT_EQ(log->outTableView()->numberOfRowsInSection(0), 1);

    // Every tab already shows rows now, so switching back and forth keeps the total at three.
    touch.tap(buttonShowing("全部"));
    touch.wait(1);
    touch.tap(buttonShowing("收入"));
    touch.wait(1);
    EXPECT_EQ(service.requestsFor(kModule, kLog).size(), 3u) << "a tab that shows entries sends nothing";
}

TEST_F(IncomeViewControllerTest, AFlickToTheEndAsksForTheNextPageAndADuplicateIsAppendedOnce)
{
    // Page 1 carries 10 entries out of 15, so exactly one more page of 5 is left to load.
    service.reply(kModule, kLog, UserLogReplies::page(1, 2, 15, UserLogReplies::entries(1, 10, now)));
    const auto log = open();
    ASSERT_TRUE(waitForLogReply(1));
    touch.wait(1);

    // Every flick that comes to rest at the end before page 2 has come asks
    // for it again; each of those requests has its reply held, the same page.
    std::vector<std::shared_ptr<ScriptedServer::Hold>> secondPages;
    // One held reply is queued for each flick, because each flick that stops at the end while page
    // 2 is still away sends another request.
    for (int flick = 0; flick < kFlicksToTheEnd; ++flick)
        secondPages.push_back(
            service.replyHeld(kModule, kLog, UserLogReplies::page(2, 2, 15, UserLogReplies::entries(11, 5, now))));
    flickToTheEnd();
    // 1 opening request plus 3 flicks makes 4 requests, and every one after the first asks for
    // page 2.
    ASSERT_TRUE(waitForRequests(kModule, kLog, 1 + kFlicksToTheEnd)) << "each flick before the reply asks for page 2";
    // The footer shows while a next page is on its way.
    EXPECT_FALSE(log->allTableview()->footer()->isHidden());
    const auto sent = service.paramsFor(kModule, kLog);
    for (std::size_t request = 1; request < sent.size(); ++request)
        EXPECT_EQ(sent[request]["PageNum"], kit::Value(2)) << "request " << request;

    // The first page-2 reply appends its 5 rows with an insert update: 10 + 5 = 15.
    secondPages.front()->release();
    ASSERT_TRUE(env.runUntil([&] { return log->allTableview()->numberOfRowsInSection(0) == 15; }));
    EXPECT_EQ(log->allTableview()->lastUpdates().back().kind, kit::TableView::RowUpdate::Kind::Insert);
    // The other replies carry the same page 2. They must not add rows again, so the count stays at
    // 15 and the footer hides.
    for (const auto& duplicate : secondPages)
        duplicate->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(log->allTableview()->numberOfRowsInSection(0), 15);
    EXPECT_TRUE(log->allTableview()->footer()->isHidden());
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());

    // The count is taken here so the flicks below can be shown to send nothing once the last page
    // is in.
    const std::size_t asked = service.requestsFor(kModule, kLog).size();
    flickToTheEnd();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(service.requestsFor(kModule, kLog).size(), asked)
        << "the last page has come, and the time-out of a request for it sends nothing again";
    // No request in the whole test went past page 2.
    for (const auto& params : service.paramsFor(kModule, kLog))
        EXPECT_LE(params["PageNum"].intValue(), 2);
}

TEST_F(IncomeViewControllerTest, AnEmptyLogShowsThePlaceholderOnceHoweverOftenItsTabIsShown)
{
    // The all tab has one entry. The spending tab gets an empty page every time it is shown.
    service.reply(kModule, kLog, UserLogReplies::page(1, 1, 1, UserLogReplies::entries(1, 1, now)));
    const auto log = open();
    ASSERT_TRUE(waitForLogReply(1));
    // An empty tab is loaded again each time it is shown, unlike a tab with entries. So showing k
    // sends request 1 + k, with Type "2".
    for (std::size_t showing = 1; showing <= 3; ++showing) {
        service.reply(kModule, kLog, UserLogReplies::page(1, 0, 0, {}));
        touch.tap(buttonShowing("支出"));
        ASSERT_TRUE(waitForLogReply(1 + showing)) << "showing " << showing;
        EXPECT_EQ(sentType(showing), "2");
        touch.wait(1);
        touch.tap(buttonShowing("全部"));
        touch.wait(1);
    }
    touch.tap(buttonShowing("支出"));
    touch.wait(1);
    window->layoutIfNeeded();
    // After three empty loads the tab must hold exactly one ViewTip subview, not one per load.
    ASSERT_TRUE(log->outTableView()->placeholder());
    int placeholders = 0;
    for (const auto& view : log->outTableView()->subviews())
        placeholders += std::dynamic_pointer_cast<ViewTip>(view) ? 1 : 0;
    EXPECT_EQ(placeholders, 1);
    EXPECT_TRUE(labelShowing(UserLogTable::kPlaceholderText));
}

TEST_F(IncomeViewControllerTest, BadRepliesEndTheLoadingAndChangeNothing)
{
    // The cases are a refusal with flag 2, a success flag with no body, and a reply that is not
    // JSON.
    const std::vector<std::string> replies = {R"({"flag":2,"message":-1003})", R"({"flag":1})", "<html>502</html>"};
    // Each case opens a new screen, and the request count keeps growing across them, so case index
    // waits for request index + 1.
    for (std::size_t index = 0; index < replies.size(); ++index) {
        service.replyNotJSON(kModule, kLog, replies[index]);
        const auto log = open();
        ASSERT_TRUE(waitForLogReply(index + 1)) << replies[index];
        EXPECT_EQ(log->allTableview()->numberOfRowsInSection(0), 0) << replies[index];
        EXPECT_FALSE(log->allTableview()->placeholder()) << replies[index];
        EXPECT_FALSE(LoadingView::showLoadingView().animationView()) << replies[index];
        // The screen is popped and the loop runs until idle, so the next case starts from the root
        // with nothing pending.
        navigation->popToRootViewControllerAnimated(false);
        env.runUntilIdle();
    }
}

TEST_F(IncomeViewControllerTest, ThreeTimeOutsShowTheNetworkAlertWhoseButtonAsksAgain)
{
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    // The first three requests get held replies that never arrive before their time-outs. The
    // fourth gets the immediate reply queued after them.
    for (int attempt = 0; attempt < 3; ++attempt)
        holds.push_back(service.replyHeld(kModule, kLog, UserLogReplies::page(1, 1, 1, UserLogReplies::entries(1, 1, now))));
    service.reply(kModule, kLog, UserLogReplies::page(1, 1, 1, UserLogReplies::entries(1, 1, now)));
    const auto log = open();
    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitForRequests(kModule, kLog, attempt));
        // Ten seconds moves past the request's time-out, which triggers the next send. The third
        // time-out shows the alert instead.
        env.fastForwardBy(10);
        env.runUntilIdle();
    }
    EXPECT_EQ(service.requestsFor(kModule, kLog).size(), 3u);
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
    ASSERT_TRUE(alertShowing("提示", "网络不给力，请再试试吧"));
    // The alert button sends request 4, which gets the immediate reply and shows its single row.
    // Tapping it also ends NetPrompt's shared state.
    ASSERT_TRUE(tapAlertButton("点击刷新"));
    EXPECT_FALSE(NetPrompt::isInit());
    ASSERT_TRUE(waitForRequests(kModule, kLog, 4));
    ASSERT_TRUE(env.runUntil([&] { return log->allTableview()->numberOfRowsInSection(0) == 1; }));
    for (const auto& hold : holds)
        hold->release();
}

TEST_F(IncomeViewControllerTest, TheAlertOfAListThatIsGoneReachesNothingAndFreesTheSharedAlert)
{
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    // All three attempts are held, so the alert appears while the list is still on screen.
    for (int attempt = 0; attempt < 3; ++attempt)
        holds.push_back(service.replyHeld(kModule, kLog, UserLogReplies::page(1, 0, 0, {})));
    {
        auto log = open();
        for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
            ASSERT_TRUE(waitForRequests(kModule, kLog, attempt));
            env.fastForwardBy(10);
            env.runUntilIdle();
        }
        ASSERT_TRUE(alertShowing("提示"));
        // The list is popped while its alert is up, and then its late replies are let through.
        navigation->popToRootViewControllerAnimated(false);
        for (const auto& hold : holds)
            hold->release();
        ASSERT_TRUE(waitForRepliesToArrive());
    }
    // Once the list is gone, the shared alert must end by itself. No alert is left showing and no
    // fourth request goes out.
    ASSERT_TRUE(env.runUntil([&] { return !NetPrompt::isInit(); }));
    env.runUntilIdle();
    touch.wait(1);
    EXPECT_FALSE(alertShowing("提示"));
    EXPECT_EQ(service.requestsFor(kModule, kLog).size(), 3u);
}

TEST_F(IncomeViewControllerTest, TheBackButtonPopsTheScreen)
{
    service.reply(kModule, kLog, UserLogReplies::page(1, 0, 0, {}));
    const auto log = open();
    ASSERT_TRUE(waitForLogReply(1));
    // The head bar's left button pops the screen back to the account root.
    touch.tap(log->headBar()->leftBtn());
    touch.wait(1);
    EXPECT_EQ(navigation->topViewController(), root);
}


TEST_F(IncomeViewControllerTest, TheAnimationShowsWhileTheRequestIsSentAgain)
{
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    // Two held replies make the first two attempts time out. The third request gets the immediate
    // reply.
    for (int attempt = 0; attempt < 2; ++attempt)
        holds.push_back(service.replyHeld(kModule, kLog, UserLogReplies::page(1, 1, 1, UserLogReplies::entries(1, 1, now))));
    service.reply(kModule, kLog, UserLogReplies::page(1, 1, 1, UserLogReplies::entries(1, 1, now)));
    const auto log = open();
    for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_TRUE(waitForRequests(kModule, kLog, attempt));
        // The animation must stay up through every resend, not only the first.
        EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "attempt " << attempt;
        env.fastForwardBy(10);
        env.runUntilIdle();
    }
    // The third request's reply is the one that fills the single row.
    ASSERT_TRUE(waitForLogReply(3));
    EXPECT_EQ(log->allTableview()->numberOfRowsInSection(0), 1);
    for (const auto& hold : holds)
        hold->release();
}

TEST_F(IncomeViewControllerTest, LeftBeforeItsFirstReplyItLeavesNoAnimationAndNoAlert)
{
    const auto hold = service.replyHeld(kModule, kLog, UserLogReplies::page(1, 1, 1, UserLogReplies::entries(1, 1, now)));
    // A weak pointer to the table shows when nothing holds it any more.
    std::weak_ptr<UserLogTable> gone;
    {
        const auto log = open();
        ASSERT_TRUE(waitForRequests(kModule, kLog));
        EXPECT_TRUE(LoadingView::showLoadingView().animationView());
        gone = log->allTableview();
        touch.tap(log->headBar()->leftBtn());
        touch.wait(1);
    }
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());

    // Its time-outs send nothing again and show no alert.
    env.fastForwardBy(30);
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    hold->release();
    // The table is freed only once the held reply ends the request.
    ASSERT_TRUE(env.runUntil([&] { return gone.expired(); })) << "the reply ends the request";
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    EXPECT_EQ(service.requestsFor(kModule, kLog).size(), 1u);
}
}
