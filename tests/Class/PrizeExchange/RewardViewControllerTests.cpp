/*
 * Drives the prize tab through a scripted service and simulated touches. It checks how the tab
 * pages its prize list two prizes to a row, keeps the bean balance in the stored settings and on
 * its head bar, retries and gives up on timed-out requests, and opens detail and exchange screens.
 * The fixture signs in and marks the disclaimer seen before the screen is created, because its
 * members initialise in declaration order. The screen goes on the window's root navigation, or on
 * a navigation of its own in the derived fixture. Replies are queued per module and page before
 * the step that sends the request, and the tests then wait on request counts and on the screen's
 * requesting flags.
 */
#include "PrizeExchange/RewardViewController.h"

#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingView.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/TablePullToLoadingView.h"
#include "PrizeExchange/EarlierOrderAlert.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/ExchangeQViewController.h"
#include "PrizeExchange/GoodsDetailsController.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/OrderPayment.h"
#include "PrizeExchange/RewardGoodsView.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "UI/TableView.h"
#include "Wire/AwardUI.h"
#include "Wire/MyCenterUI.h"
#include "Wire/ServiceReply.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Module and page names under which the prize list's page requests are scripted, counted and
// inspected.
constexpr const char* kModule = "AwardUI";
constexpr const char* kPage = "GetAwardList";

// The prize tab at the root of the navigation, its disclaimer already seen,
// loaded as the tab bar loads it: the screen's own first call prepares, the
// tab bar's call asks for page 1.
class RewardViewControllerTest : public ScreenTest {
protected:
    // The `navigation` initialiser reads `screen`, which is declared earlier and so is already
    // created when `place` runs.
    explicit RewardViewControllerTest(Placement placement = Placement::WindowRoot)
        : navigation(place(screen, placement))
    {
    }

    // The session and the disclaimer seen, before the screen first shows.
    bool prepare()
    {
        // A session must exist before any page request, because the request bodies carry its sid
        // parameter.
        signIn();
        // Marks the disclaimer as already seen so it does not cover the list on the first
        // appearance; the disclaimer test clears the flag again.
        settings.setIsShowDutyView(1);
        // Returns true only so the call can initialise `prepared`, which places it ahead of
        // creating `screen`.
        return true;
    }

    // Asks for the next page with `reply` and waits until it is shown.
    ::testing::AssertionResult load(const std::string& reply, std::size_t requestsBefore = 0)
    {
        // The reply is queued before the call so the request the call triggers finds it.
        service.reply(kModule, kPage, reply);
        // Stands in for the tab bar's call. The fixture has already made the screen's own first
        // call, so this call asks for page 1 or reloads.
        screen->initWithObjects();
        // `requestsBefore` counts page requests already made. For example, a test that has sent
        // one page passes 1 and waits for request 2.
        return waitForPage(requestsBefore + 1);
    }

    // Waits for the `requests`th page request and for its reply, which ends
    // the request the screen marked under way as it sent it.
    ::testing::AssertionResult waitForPage(std::size_t requests)
    {
        // Request counts are totals since the fixture started, not counts of new requests since
        // the caller's step.
        if (!waitForRequests(kModule, kPage, requests))
            return ::testing::AssertionFailure() << "no page request";
        // isRequesting clears only once the reply has been handled, so this waits for the reply's
        // processing, not just its arrival.
        if (!env.runUntil([&] { return !screen->isRequesting(); }))
            return ::testing::AssertionFailure() << "the page's reply did not come";
        // Lets the table updates and label changes scheduled by the reply settle before the
        // assertions read them.
        env.runUntilIdle();
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<RewardGoodsView> row(int index) const
    {
        // Each row holds two prizes, so row i shows the zero-based prizes 2i and 2i+1. The cast
        // yields null if the cell is not a RewardGoodsView.
        return std::dynamic_pointer_cast<RewardGoodsView>(
            screen->goodsContent()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(index, 0)));
    }

    // Drags up the list, whose pages here are short enough to reach the
    // end in one drag, and lets it come to rest.
    void scrollToTheEnd()
    {
        const auto& table = screen->goodsContent();
        const kit::Rect frame = table->frame();
        // Drags from 20 points above the table's bottom to 20 below its top, so the whole gesture
        // stays inside the table.
        touch.drag({160, frame.maxY() - 20}, {160, frame.minY() + 20});
        // Gives the deceleration, and any load-more it triggers, time to run before the queue is
        // drained.
        touch.wait(2);
        env.runUntilIdle();
    }

    // The head bar's right label is the balance the tests compare with the bean count stored in
    // the settings.
    std::string balanceShown() const { return screen->headBar()->rightLab()->text(); }

    // A gift code of `cost` beans paid for on another screen, as its
    // confirmation hands it over.
    static void payForAPrize(long long cost)
    {
        // Pays with an empty screen and a null second argument, so the tab is not the payer and
        // learns of the order some other way. Each caller queues a PayOrder reply first; its Bean
        // field is the balance after paying.
        OrderPayment::start({.order = AwardUI::payOrderForPrize(AwardUI::OrderType::GiftCode, 1),
                             .cost = cost,
                             .name = "礼品1",
                             .screen = {}},
                            nullptr);
    }

    // Shared settings; the tests read the stored bean balance, the refresh time and the disclaimer
    // flag through it.
    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    // Declared between `settings` and `screen`, so the sign-in and the disclaimer flag are set
    // before the screen exists.
    const bool prepared = prepare();
    std::shared_ptr<RewardViewController> screen = RewardViewController::create();
    std::shared_ptr<kit::NavigationController> navigation;
};

// Runs the same checks with the tab on its own navigation, to confirm that the screens it opens go
// there and not onto the key window's navigation.
class RewardViewControllerOwnNavigationTest : public RewardViewControllerTest {
protected:
    RewardViewControllerOwnNavigationTest() : RewardViewControllerTest(Placement::OwnNavigation) {}
};

TEST_F(RewardViewControllerTest, TheFirstCallOnlyPreparesAndTheNextLoadsPageOneWithTheLoadingAnimation)
{
    EXPECT_EQ(service.requestCount(), 0u) << "the screen's own first call sends nothing";
    EXPECT_TRUE(navigation->isNavigationBarHidden());

    // The reply is held so the in-flight state, the loading animation and the requesting flag, can
    // be checked before it lands.
    const auto hold = service.replyHeld(kModule, kPage, AwardReplies::awardPage({.awards = AwardReplies::prizes(5),
                                                                                  .bean = 820}));
    screen->initWithObjects();
    ASSERT_TRUE(waitForRequests(kModule, kPage));
    // The page number is sent as a string inside the PARAM JSON, together with the session's sid.
    EXPECT_EQ(service.requestsFor(kModule, kPage).front().body, R"(PARAM={"PageNum":"1","sid":"5f1c0b6e2d9a4e87"})");
    EXPECT_NE(LoadingView::showLoadingView().animationView(), nullptr);
    EXPECT_TRUE(screen->isRequesting());

    hold->release();
    ASSERT_TRUE(waitForRepliesToArrive());

    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
    // Five prizes at two per row give (5 + 1) / 2 = 3 rows, the last one half filled.
    EXPECT_EQ(screen->goodsContent()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(row(2)->rightView()->isHidden()) << "the fifth prize is alone in its row";
    EXPECT_FALSE(row(1)->rightView()->isHidden());
    // Button tags are the prize's zero-based position in the list, so row 1 holds positions 2 and
    // 3.
    EXPECT_EQ(row(1)->leftBtn()->tag(), 2);
    EXPECT_EQ(row(1)->rightBtn()->tag(), 3);
    EXPECT_EQ(row(2)->leftBtn()->tag(), 4);
    EXPECT_EQ(row(0)->leftNameLab()->text(), "礼品1");
    EXPECT_EQ(row(0)->leftNeedBeanLab()->text(), "100");
    // The page reply's bean count is both shown on the head bar and stored in the settings.
    EXPECT_EQ(balanceShown(), "820");
    EXPECT_EQ(settings.getUserBeanNum().longLongValue(), 820);
    EXPECT_TRUE(labelShowing("礼品5"));
}

TEST_F(RewardViewControllerTest, AnOddCountGrowsByRefreshingTheHalfFilledRowAndInsertingOnlyNewRows)
{
    // Five prizes on page 1 of 2 leave row 2 with only its left half filled.
    ASSERT_TRUE(load(AwardReplies::awardPage({.awards = AwardReplies::prizes(5), .currentPage = 1, .maxPage = 2})));
    // Page 2 brings four prizes numbered from 6. It is queued before the scroll, which is what
    // sends the request.
    service.reply(kModule, kPage,
                  AwardReplies::awardPage({.awards = AwardReplies::prizes(4, 6), .currentPage = 2, .maxPage = 2}));

    scrollToTheEnd();
    ASSERT_TRUE(waitForPage(2));

    EXPECT_EQ(service.paramsFor(kModule, kPage).back()["PageNum"], kit::Value("2"));
    // 5 + 4 = 9 prizes make (9 + 1) / 2 = 5 rows.
    EXPECT_EQ(screen->goodsList().temporaryAllGoodsAry().size(), 9u);
    EXPECT_EQ(screen->goodsContent()->numberOfRowsInSection(0), 5);
    // Only the half-filled row 2 is reloaded, now with prize 6, and rows 3 and 4 are inserted for
    // prizes 7 to 9, instead of a full reload.
    const auto& updates = screen->goodsContent()->lastUpdates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].kind, kit::TableView::RowUpdate::Kind::Reload);
    EXPECT_EQ(updates[0].indexPaths, (std::vector{kit::IndexPath::indexPathForRowInSection(2, 0)}));
    EXPECT_EQ(updates[1].kind, kit::TableView::RowUpdate::Kind::Insert);
    EXPECT_EQ(updates[1].indexPaths, (std::vector{kit::IndexPath::indexPathForRowInSection(3, 0),
                                                  kit::IndexPath::indexPathForRowInSection(4, 0)}));
    EXPECT_FALSE(row(2)->rightView()->isHidden()) << "the half-filled row takes the sixth prize";
    EXPECT_EQ(row(2)->rightNameLab()->text(), "礼品6");

    // Page 2 of 2 is the last one, so another scroll must not send a request, and the load-more
    // footer is hidden.
    scrollToTheEnd();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(service.requestsFor(kModule, kPage).size(), 2u) << "the last page has come";
    EXPECT_TRUE(screen->footer()->isHidden());
}

TEST_F(RewardViewControllerTest, AReplyWithoutBodyLeavesTheListAndTheBalance)
{
    ASSERT_TRUE(load(AwardReplies::awardPage({.awards = AwardReplies::prizes(4), .bean = 900})));
    // A reply with a flag and no body; there is nothing in it to apply.
    service.reply(kModule, kPage, R"({"flag":1})");
    screen->initWithObjects();
    ASSERT_TRUE(waitForRequests(kModule, kPage, 2));
    ASSERT_TRUE(waitForRepliesToArrive());

    // The four prizes and 900 beans from the first load stay as they were.
    EXPECT_EQ(screen->allGoodsAry().size(), 4u);
    EXPECT_EQ(screen->goodsContent()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(settings.getUserBeanNum().longLongValue(), 900);
    EXPECT_EQ(balanceShown(), "900");
}

TEST_F(RewardViewControllerTest, TheBalanceReplyIsStoredAndShownAndAnyReplyEndsTheRequest)
{
    struct Row {
        std::string reply;
        long long balance;
    };
    // Starts from 10 so that the first row shows the reply's value replacing the stored one.
    settings.setUserBeanNum(10);
    // The failure and the non-JSON reply keep the last value, 555, while a balance of 0 is still
    // applied, so zero is not treated as missing.
    const std::vector<Row> rows = {
        {AwardReplies::userInfo(555), 555},
        {ServiceReplies::failure(-1), 555},
        {"<html>busy</html>", 555},
        {AwardReplies::userInfo(0), 0},
    };
    std::size_t sent = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        service.reply("MyCenterUI", "GetUserInfo", row.reply);
        screen->requestForUserBeans();
        // The flag is set by the call itself, before the request is seen by the service.
        EXPECT_TRUE(screen->isRequestingWithGold());
        ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", ++sent));
        // Every row, whether it fails or not, must clear the flag.
        ASSERT_TRUE(env.runUntil([&] { return !screen->isRequestingWithGold(); }));
        EXPECT_EQ(settings.getUserBeanNum().longLongValue(), row.balance);
        EXPECT_EQ(balanceShown(), std::to_string(row.balance));
    }
    EXPECT_EQ(service.paramsFor("MyCenterUI", "GetUserInfo").front().jsonText(),
              R"({"Id":"0","sid":"5f1c0b6e2d9a4e87"})");
}

TEST_F(RewardViewControllerTest, ThreeBalanceTimeOutsGiveUpSoTheTabAsksAgainLater)
{
    // All replies are held, so every attempt times out. Each 10-unit fast forward expires the
    // pending request: the first two expiries resend, giving requests 2 and 3, and the third gives
    // up and clears the flag.
    const auto hold = service.replyHeld("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(1));
    screen->requestForUserBeans();
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo"));
    for (std::size_t sent = 2; sent <= 3; ++sent) {
        service.replyHeld("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(1));
        env.fastForwardBy(10);
        ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", sent));
        EXPECT_TRUE(screen->isRequestingWithGold());
    }
    env.fastForwardBy(10);
    EXPECT_FALSE(screen->isRequestingWithGold());
    // Releases the held replies before teardown.
    service.releaseAll();
}

TEST_F(RewardViewControllerTest, AfterAnOrderAndTheRecordsPageOneReplacesThePrizesAndScrollingReachesTheEnd)
{
    // Six prizes on page 1 of 2, so a second page is still left.
    ASSERT_TRUE(load(AwardReplies::awardPage({.awards = AwardReplies::prizes(6), .maxPage = 2})));

    // An order is paid while the records, which open after it, cover the tab.
    service.reply(kModule, "GetAwardRecord", AwardReplies::recordPage({}));
    // The records screen is pushed over the tab without animation, covering it while the order is
    // paid.
    const auto records = RewardListViewController::create();
    records->setIsRootPush(true);
    navigation->pushViewController(records, false);
    service.reply(kModule, "PayOrder", R"({"flag":1,"body":{"Order":9,"NeedBean":100,"Bean":620}})");
    payForAPrize(100);
    ASSERT_TRUE(waitForRepliesToArrive());
    ASSERT_EQ(service.requestsFor(kModule, kPage).size(), 1u) << "nothing is asked while the tab is away";
    // Paid while its screen was covered, the order is named in an alert.
    ASSERT_TRUE(env.runUntil([] { return kit::AlertView::visibleAlert() != nullptr; }));
    ASSERT_TRUE(tapAlertButton(EarlierOrderAlert::kButtonTitle));

    // Page 1 now gives the first prize 150 beans and no stock, so a cached list would show
    // different values.
    std::vector<kit::Value> afterTheOrder = AwardReplies::prizes(6);
    afterTheOrder[0] = AwardReplies::prize({.awardId = 1, .needBean = 150, .stock = 0});
    const auto pageOne = service.replyHeld(kModule, kPage, AwardReplies::awardPage({.awards = afterTheOrder,
                                                                                     .maxPage = 2}));
    // Going back from the records makes the tab reappear and ask for page 1 again.
    touch.tap(records->headBar()->leftBtn());
    touch.wait(1);
    ASSERT_EQ(navigation->topViewController(), screen);
    ASSERT_TRUE(waitForRequests(kModule, kPage, 2));
    EXPECT_EQ(service.paramsFor(kModule, kPage).back()["PageNum"], kit::Value("1"));
    pageOne->release();
    ASSERT_TRUE(waitForPage(2));
    ASSERT_EQ(screen->allGoodsAry().size(), 6u);
    EXPECT_EQ(screen->allGoodsAry()[0]->stock(), 0) << "no stale stock";
    EXPECT_EQ(row(0)->leftNeedBeanLab()->text(), "150") << "no stale price";

    // Page 2 then brings three prizes numbered from 7.
    service.reply(kModule, kPage, AwardReplies::awardPage({.awards = AwardReplies::prizes(3, 7), .currentPage = 2,
                                                            .maxPage = 2}));
    scrollToTheEnd();
    ASSERT_TRUE(waitForPage(3)) << "scrolling to the end asked for no page";
    EXPECT_EQ(service.paramsFor(kModule, kPage).back()["PageNum"], kit::Value("2"));
    // 6 + 3 = 9 prizes make 5 rows.
    EXPECT_EQ(screen->allGoodsAry().size(), 9u);
    EXPECT_EQ(screen->goodsContent()->numberOfRowsInSection(0), 5);
}

// A user pays for a prize from its detail, comes back from the records that
// open after the order, and flicks the prize list down page by page until
// its last prize shows.
TEST_F(RewardViewControllerTest, AfterAnOrderScrollingThePrizeListReachesItsEnd)
{
    static constexpr int kPrizes = 13;
    static constexpr int kPrizesPerPage = 6;
    static constexpr int kPages = 3;
    // Builds page `number`. Page 1 holds prizes 1 to 6, page 2 holds 7 to 12, and page 3 holds
    // only prize 13, since min(6, 13 - 13 + 1) = 1. On page 1 the first prize's stock is replaced
    // by `stockOfTheFirst`.
    const auto page = [](int number, int stockOfTheFirst) {
        const int first = (number - 1) * kPrizesPerPage + 1;
        std::vector<kit::Value> prizes = AwardReplies::prizes(std::min(kPrizesPerPage, kPrizes - first + 1), first);
        if (number == 1)
            prizes[0] = AwardReplies::prize({.awardId = 1, .stock = stockOfTheFirst});
        return AwardReplies::awardPage({.awards = prizes, .currentPage = number, .maxPage = kPages, .bean = 1000});
    };
    // The first prize has stock 19 before the order.
    ASSERT_TRUE(load(page(1, 19)));

    // The first prize's detail, "立即兑换", "确定": paid.
    touch.tap(row(0)->leftBtn());
    // Lets the push of the detail screen finish before reading the top of the navigation.
    env.fastForwardBy(1);
    const auto detail = std::dynamic_pointer_cast<GoodsDetailsController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    // The limit check must pass before the confirmation alert appears.
    service.reply(kModule, "GetLimit", AwardReplies::limit("ok"));
    touch.tap(detail->exchangeButton());
    ASSERT_TRUE(waitForRequests(kModule, "GetLimit"));
    ASSERT_TRUE(env.runUntil([] { return alertShowing("兑换确认"); }));
    env.runUntilIdle();
    // Replies for the payment, for the records screen that opens after it and for the balance read
    // after the order, all queued before the confirming tap.
    service.reply(kModule, "PayOrder", R"({"flag":1,"body":{"Order":9,"NeedBean":100,"Bean":900}})");
    service.reply(kModule, "GetAwardRecord", AwardReplies::recordPage({}));
    service.reply("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(900));
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(waitForRequests(kModule, "PayOrder"));
    ASSERT_TRUE(env.runUntil([&] { return std::dynamic_pointer_cast<RewardListViewController>(
                                              navigation->topViewController()) != nullptr; }));
    const auto records = std::static_pointer_cast<RewardListViewController>(navigation->topViewController());
    // Lets the records screen finish appearing before its back button is tapped.
    env.fastForwardBy(1);

    // "返回": the tab reads page 1 again, with the service's stock.
    const std::size_t before = service.requestsFor(kModule, kPage).size();
    // All three pages are queued in order with stock 18 on the first prize, so each request
    // triggered by scrolling finds its reply.
    for (int number = 1; number <= kPages; ++number)
        service.reply(kModule, kPage, page(number, 18));
    touch.tap(records->headBar()->leftBtn());
    touch.wait(1);
    ASSERT_EQ(navigation->topViewController(), screen);
    ASSERT_TRUE(waitForPage(before + 1));
    // After coming back, only page 1 is loaded: 6 prizes.
    ASSERT_EQ(screen->allGoodsAry().size(), std::size_t(kPrizesPerPage));
    // The 18 comes from the new reply, not the 19 held before the order.
    EXPECT_EQ(screen->allGoodsAry()[0]->stock(), 18);

    // Flicks down the list until it rests at its end.
    const kit::Rect frame = screen->goodsContent()->frame();
    const std::string lastPrize = "礼品" + std::to_string(kPrizes);
    // Bounded at 4 flicks per page, 12 in all, so a list that never reaches its end fails instead
    // of looping.
    for (int flick = 0; flick < 4 * kPages && !labelShowing(lastPrize); ++flick) {
        touch.fling({160, frame.maxY() - 20}, {160, frame.minY() + 20});
        touch.wait(3);
        ASSERT_TRUE(waitForRepliesToArrive());
    }
    EXPECT_TRUE(labelShowing(lastPrize)) << "the list stopped at " << screen->allGoodsAry().size() << " prizes";
    std::vector<std::string> asked;
    const auto params = service.paramsFor(kModule, kPage);
    // Collects the page numbers sent after `before`; each page must be asked for once, in order,
    // with no repeats.
    for (std::size_t index = before; index < params.size(); ++index)
        asked.push_back(params[index]["PageNum"].stringValue());
    EXPECT_EQ(asked, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(screen->allGoodsAry().size(), std::size_t(kPrizes));
    // (13 + 1) / 2 = 7 rows, the last one half filled.
    EXPECT_EQ(screen->goodsContent()->numberOfRowsInSection(0), (kPrizes + 1) / 2);

    // At the end nothing more is asked for.
    touch.fling({160, frame.maxY() - 20}, {160, frame.minY() + 20});
    touch.wait(3);
    ASSERT_TRUE(waitForRepliesToArrive());
    // Exactly one request per page since coming back, so the final flick asked for nothing.
    EXPECT_EQ(service.requestsFor(kModule, kPage).size(), before + kPages);
    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_FALSE(screen->isRequesting());
}

TEST_F(RewardViewControllerTest, AReplyDroppedAsStaleChangesNeitherTheListNorTheRefreshTime)
{
    ASSERT_TRUE(load(AwardReplies::awardPage({.awards = AwardReplies::prizes(2)})));

    // The tab bar reloads twice; the first reload's reply comes last.
    const auto stale = service.replyHeld(kModule, kPage, AwardReplies::awardPage({.awards = AwardReplies::prizes(5)}));
    screen->initWithObjects();
    ASSERT_TRUE(waitForRequests(kModule, kPage, 2));
    // The second reload's reply, three prizes, lands first. waitForPage(3) counts the initial load
    // as well.
    service.reply(kModule, kPage, AwardReplies::awardPage({.awards = AwardReplies::prizes(3)}));
    screen->initWithObjects();
    ASSERT_TRUE(waitForPage(3));
    ASSERT_EQ(screen->allGoodsAry().size(), 3u);
    // The refresh time written by the accepted load.
    const long long loadedAt = settings.getRewordRefreshTime().longLongValue();

    // Time passes so that a refresh time written by the late reply would differ from `loadedAt`.
    env.fastForwardBy(60);
    stale->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(screen->allGoodsAry().size(), 3u);
    // Three prizes make 2 rows; the late reply's five prizes would have made 3.
    EXPECT_EQ(screen->goodsContent()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(settings.getRewordRefreshTime().longLongValue(), loadedAt) << "a stale reply is no load";
}

TEST_F(RewardViewControllerTest, ThreePageTimeOutsShowTheNetworkAlertOnceAndItsButtonAsksAgain)
{
    ASSERT_TRUE(load(AwardReplies::awardPage({.awards = AwardReplies::prizes(2), .maxPage = 2})));
    for (std::size_t sent = 2; sent <= 4; ++sent) {
        // One held reply per attempt, so every attempt at this page times out.
        service.replyHeld(kModule, kPage, AwardReplies::awardPage({}));
    }
    // Asks for the next page, page 2, directly rather than by scrolling.
    screen->requestToGoodsAry();
    for (std::size_t sent = 2; sent <= 4; ++sent) {
        ASSERT_TRUE(waitForRequests(kModule, kPage, sent));
        // Expires the current request; after the third expiry the screen gives up and shows the
        // alert.
        env.fastForwardBy(10);
    }
    EXPECT_TRUE(alertShowing("提示"));
    // The alert carries the screen's own tag, which is what lets its button retry this page.
    ASSERT_EQ(kit::AlertView::visibleAlert()->tag(), RewardViewController::kNetAlertTag);
    // The two prizes from page 1 still fill one row.
    EXPECT_EQ(screen->goodsContent()->numberOfRowsInSection(0), 1) << "the list keeps its rows";
    EXPECT_FALSE(screen->isRequesting()) << "a page given up is no longer under way";

    service.reply(kModule, kPage, AwardReplies::awardPage({.awards = AwardReplies::prizes(2, 3), .currentPage = 2,
                                                            .maxPage = 2}));
    // The retry asks again for the page that failed, page 2, not for page 1.
    ASSERT_TRUE(tapAlertButton("点击刷新"));
    ASSERT_TRUE(waitForRequests(kModule, kPage, 5));
    EXPECT_EQ(service.paramsFor(kModule, kPage).back()["PageNum"], kit::Value("2"));
    service.releaseAll();
}

// A screen that showed the shared network alert before the prize tab gave up.
class AlertShower : public kit::AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int) override
    {
        alert.dismissWithClickedButtonIndex(0, false);
        NetPrompt::resetNetAlertNil();
        ++taps;
    }
    // Lets the test check that the other screen's handler ran once.
    int taps = 0;
};

TEST_F(RewardViewControllerTest, AListLeftEmptyByAnOutageComesBackByTheAlertAnotherScreenShowed)
{
    const auto other = std::make_shared<AlertShower>();
    // The shared alert is already up, under another screen's tag, before the tab's page fails, so
    // the tab cannot show one of its own.
    ASSERT_TRUE(NetPrompt::showUnlessShowing(other, NetPrompt::kScreenRequestTag));
    // Three held replies, one for each attempt at page 1.
    for (int sent = 1; sent <= 3; ++sent)
        service.replyHeld(kModule, kPage, AwardReplies::awardPage({}));
    screen->initWithObjects();
    for (std::size_t sent = 1; sent <= 3; ++sent) {
        ASSERT_TRUE(waitForRequests(kModule, kPage, sent));
        env.fastForwardBy(10);
    }
    EXPECT_FALSE(screen->isRequesting()) << "the page was given up";
    // No page ever arrived, so the list is empty.
    EXPECT_EQ(screen->goodsContent()->numberOfRowsInSection(0), 0);

    service.reply(kModule, kPage, AwardReplies::awardPage({.awards = AwardReplies::prizes(2)}));
    // One tap both runs the other screen's handler and makes the tab ask for page 1 again for its
    // empty list.
    ASSERT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
    EXPECT_EQ(other->taps, 1);
    ASSERT_TRUE(waitForPage(4));
    EXPECT_EQ(service.paramsFor(kModule, kPage).back()["PageNum"], kit::Value("1"));
    EXPECT_EQ(screen->goodsContent()->numberOfRowsInSection(0), 1);
    // The handler's reset leaves NetPrompt without an alert.
    EXPECT_FALSE(NetPrompt::isInit());
    service.releaseAll();
}

TEST_F(RewardViewControllerTest, AListLeftEmptyByAFailedPageAsksForPageOneWhenAPullComesToRest)
{
    // A non-JSON reply to the first page leaves the list empty.
    ASSERT_TRUE(load("<html>502 Bad Gateway</html>"));
    EXPECT_EQ(screen->goodsContent()->numberOfRowsInSection(0), 0);

    service.reply(kModule, kPage, AwardReplies::awardPage({.awards = AwardReplies::prizes(3)}));
    const auto& table = screen->goodsContent();
    // Pulls down 180 points from near the table's top; the request goes out once the pull comes to
    // rest.
    touch.drag({160, table->frame().minY() + 20}, {160, table->frame().minY() + 200});
    touch.wait(2);
    ASSERT_TRUE(waitForPage(2));
    EXPECT_EQ(service.paramsFor(kModule, kPage).back()["PageNum"], kit::Value("1"));
    // Three prizes make 2 rows.
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
}

TEST_F(RewardViewControllerTest, AnOrderPaidAnywhereShowsTheServicesBalanceAndReadsThePrizesStockAgain)
{
    ASSERT_TRUE(load(AwardReplies::awardPage({.awards = AwardReplies::prizes(2), .bean = 820})));
    ASSERT_EQ(balanceShown(), "820");

    // The reply's Bean, 620, is the balance after the order: 820 - 200.
    service.reply(kModule, "PayOrder", R"({"flag":1,"body":{"Order":9,"NeedBean":200,"Bean":620}})");
    service.reply(kModule, kPage, AwardReplies::awardPage({.awards = AwardReplies::prizes(2), .bean = 620}));
    // The order is paid elsewhere, yet the tab must still reload page 1 and read the balance.
    payForAPrize(200);
    ASSERT_TRUE(waitForPage(2)) << "the prizes were not read again";
    EXPECT_EQ(service.paramsFor(kModule, kPage).back()["PageNum"], kit::Value("1"));
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo")) << "the balance after an order is read";
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(balanceShown(), "620");
    EXPECT_EQ(settings.getUserBeanNum().intValue(), 620);

    // A balance told by another screen's reply is shown; nothing is asked.
    service.reply("MyCenterUI", "GetUserInfo", R"({"flag":1,"body":{"Bean":1620}})");
    bool replied = false;
    MyCenterUI::getUserInfo().sendReadInBackground([](const ServiceReply&) { return true; },
                                                   [&replied](bool) { replied = true; }, [](const kit::Error&) {});
    ASSERT_TRUE(env.runUntil([&] { return replied; }));
    EXPECT_EQ(balanceShown(), "1620");
    // Only the first load and the reload after the order asked for pages; the balance reply
    // triggers none.
    EXPECT_EQ(service.requestsFor(kModule, kPage).size(), 2u);
}

TEST_F(RewardViewControllerTest, TheDisclaimerShowsOnTheFirstAppearanceOnlyAndFromTheTopBar)
{
    // Clears the flag so that a second screen, pushed on top, shows the disclaimer.
    settings.setIsShowDutyView(0);
    const auto other = RewardViewController::create();
    navigation->pushViewController(other, false);
    env.fastForwardBy(1);
    EXPECT_TRUE(labelShowing("免责声明"));
    // The flag is set as soon as the disclaimer shows, before it is dismissed.
    EXPECT_EQ(settings.getIsShowDutyView().intValue(), 1);
    ASSERT_TRUE(buttonShowing("好的，我知道了"));
    touch.tap(buttonShowing("好的，我知道了"));
    env.fastForwardBy(1);
    EXPECT_FALSE(labelShowing("免责声明"));

    // Popping and pushing the same screen again is not its first appearance, so no disclaimer
    // shows.
    navigation->popViewControllerAnimated(false);
    navigation->pushViewController(other, false);
    env.runUntilIdle();
    EXPECT_FALSE(labelShowing("免责声明"));

    // The head bar's left button opens the disclaimer whatever the flag says.
    touch.tap(other->headBar()->leftBtn());
    env.fastForwardBy(1);
    EXPECT_TRUE(labelShowing("免责声明"));
}

TEST_F(RewardViewControllerTest, ATapOnAPrizeOpensItsDetail)
{
    ASSERT_TRUE(load(AwardReplies::awardPage({.awards = AwardReplies::prizes(3)})));

    // Row 1's left button is zero-based position 2, whose awardId is 3 because prize ids start at
    // 1.
    touch.tap(row(1)->leftBtn());
    env.fastForwardBy(1);

    const auto detail = std::dynamic_pointer_cast<GoodsDetailsController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->goodsModel()->awardId(), 3);
    // Opened from the list, so it is not marked as coming from a push.
    EXPECT_FALSE(detail->isPush());
}

TEST_F(RewardViewControllerTest, APushNamingAPrizeOpensItsDetailAtOnce)
{
    service.reply(kModule, "GetAwardFullInfoById", AwardReplies::prizeDetail({.awardId = 12, .name = "京东卡"}));
    kit::Value payload = kit::Value::dictionary();
    // The push names the prize by its id, under the key jp, as a string.
    payload.set("jp", "12");
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kPushRewardNotification, nullptr, payload);

    // Checked without running the loop, so the detail is pushed during the notification post
    // itself.
    const auto detail = std::dynamic_pointer_cast<GoodsDetailsController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isPush());
    ASSERT_TRUE(waitForRequests(kModule, "GetAwardFullInfoById"));
    // The string id from the push is sent as the number 12.
    EXPECT_EQ(service.paramsFor(kModule, "GetAwardFullInfoById").front()["AwardId"], kit::Value(12));
    ASSERT_TRUE(env.runUntil([&] { return labelShowing("京东卡") != nullptr; }));
}

}

namespace {

TEST_F(RewardViewControllerTest, EachExchangeButtonOpensItsForm)
{
    struct Row {
        const char* title;
        int phoneMode;
        bool isRecharge;
        const char* rechargeType;
    };
    // phoneMode 0 opens ExchangeQViewController. Modes 1 to 3 open ExchangePViewController with
    // that mode as its type, and only modes 2 and 3 are recharges with a recharge type.
    const std::vector<Row> rows = {
        {"Q币兑换", 0, false, ""},
        {"话费兑换", 1, false, ""},
        {"支付宝兑换", 2, true, "支付宝"},
        {"财付通兑换", 3, true, "财付通"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // Buttons are found by their visible label text.
        const auto title = labelShowing(row.title);
        ASSERT_NE(title, nullptr);
        touch.tap(title);
        env.fastForwardBy(1);

        const auto top = navigation->topViewController();
        if (row.phoneMode == 0) {
            EXPECT_NE(std::dynamic_pointer_cast<ExchangeQViewController>(top), nullptr);
        } else {
            const auto form = std::dynamic_pointer_cast<ExchangePViewController>(top);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->type(), row.phoneMode);
            EXPECT_EQ(form->isRecharge(), row.isRecharge);
            EXPECT_EQ(form->rechargeType(), row.rechargeType);
        }
        // Returns to the tab before the next row so that the next label can be found on it.
        navigation->popToRootViewControllerAnimated(false);
        env.fastForwardBy(1);
    }
}

}

namespace {

TEST_F(RewardViewControllerOwnNavigationTest, APrizeAPushAndAnExchangeButtonOpenTheirScreensOnTheTabsOwnNavigation)
{
    ASSERT_TRUE(load(AwardReplies::awardPage({.awards = AwardReplies::prizes(3)})));
    // Answers any number of detail requests, whichever opening sends them.
    service.replyAlways(kModule, "GetAwardFullInfoById", AwardReplies::prizeDetail({.awardId = 12}));
    struct Row {
        const char* what;
        std::function<void()> open;
        std::function<bool(const std::shared_ptr<kit::ViewController>&)> opened;
    };
    const std::vector<Row> rows = {
        {"a prize", [&] { touch.tap(row(1)->leftBtn()); },
         [](const auto& top) { return std::dynamic_pointer_cast<GoodsDetailsController>(top) != nullptr; }},
        {"the push",
         [] {
             kit::Value payload = kit::Value::dictionary();
             payload.set("jp", "12");
             kit::NotificationCenter::defaultCenter().post(AppNotifications::kPushRewardNotification, nullptr,
                                                           payload);
         },
         [](const auto& top) {
             const auto detail = std::dynamic_pointer_cast<GoodsDetailsController>(top);
             return detail && detail->isPush();
         }},
        {"an exchange button", [&] { touch.tap(labelShowing("Q币兑换")); },
         [](const auto& top) { return std::dynamic_pointer_cast<ExchangeQViewController>(top) != nullptr; }},
    };
    for (const Row& opening : rows) {
        SCOPED_TRACE(opening.what);
        opening.open();
        env.fastForwardBy(1);
        EXPECT_TRUE(opening.opened(navigation->topViewController()));
        // The key window's root navigation keeps a single screen, so everything opened went onto
        // the tab's own navigation.
        EXPECT_EQ(windowRoot->viewControllers().size(), 1u) << "nothing on the key window's navigation";
        navigation->popToRootViewControllerAnimated(false);
        env.fastForwardBy(1);
    }
    // Waits for the remaining replies before teardown.
    EXPECT_TRUE(waitForRepliesToArrive());
}

}
