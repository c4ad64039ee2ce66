/*
 * Tests RewardListViewController, the exchange-records screen, against a scripted service. Each
 * test queues replies for the AwardUI GetAwardRecord call, pushes the screen onto a navigation
 * controller over a root screen, and drives it with simulated touches and a controlled clock.
 * waitForPage counts a page as taken once the footer is hidden and allLogs is set. The tests cover
 * the first request, paging by pulling past the end, copy buttons, rebuilding when shown again,
 * time-out alerts, the swipe back and cell reuse.
 */
#include "PrizeExchange/RewardListViewController.h"

#include "Base/MyUserDefault.h"
#include "Device/Pasteboard.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingView.h"
#include "Presentation/TablePullToLoadingView.h"
#include "PrizeExchange/RewardListCell.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "UI/PanGestureRecognizer.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kModule = "AwardUI";
constexpr const char* kRecords = "GetAwardRecord";

// Phone-credit (type 2) records with consecutive order numbers starting at firstOrder.
std::vector<kit::Value> waitingOrders(int count, int firstOrder)
{
    std::vector<kit::Value> orders;
    for (int order = firstOrder; order < firstOrder + count; ++order)
        orders.push_back(AwardReplies::record({.type = 2, .order = order, .phone = "13800138000"}));
    return orders;
}

// The records pushed on the root navigation over a root screen, the way the
// account tab pushes them (an ordinary push), or after an order.
class RewardListViewControllerTest : public ScreenTest {
protected:
    // Runs as the initializer of `prepared`, which is declared after settings and before root, so
    // the user is signed in before the root screen is created and shown. Reordering these members
    // changes that.
    bool prepare()
    {
        signIn();
        return true;
    }

    std::shared_ptr<RewardListViewController> open(const std::string& firstPage, bool afterAnOrder = false)
    {
        // The reply is queued before the push because pushing the screen sends the first request.
        service.reply(kModule, kRecords, firstPage);
        auto records = RewardListViewController::create();
        // True marks the screen as pushed after an order; false is the ordinary push used by the
        // account tab.
        records->setIsRootPush(afterAnOrder);
        navigation->pushViewController(records, false);
        env.runUntilIdle();
        return records;
    }

    // Waits for the `requests`th request of the records and for the first
    // page of the list that shows to be taken from its reply.
    ::testing::AssertionResult waitForPage(const std::shared_ptr<RewardListViewController>& records,
                                           std::size_t requests)
    {
        if (!waitForRequests(kModule, kRecords, requests))
            return ::testing::AssertionFailure() << "no page request";
        if (!env.runUntil([&] { return records->footer() && records->footer()->isHidden() && records->allLogs(); }))
            return ::testing::AssertionFailure() << "the page's reply was not taken";
        env.runUntilIdle();
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<RewardListCell> row(const std::shared_ptr<RewardListViewController>& records, int index)
    {
        return std::dynamic_pointer_cast<RewardListCell>(
            records->tableView0()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(index, 0)));
    }

    // Drags the list, resting at its end, up by `finger` points and lifts;
    // returns how far past the end of the content the list's bottom was
    // when the finger lifted.
    double pullPastTheEnd(const std::shared_ptr<RewardListViewController>& records, double finger)
    {
        const auto& table = records->tableView0();
        // The largest scroll offset; it is zero when the content is shorter than the table.
        const double end = std::max(0.0, table->contentSize().height - table->bounds().size.height);
        table->setContentOffset({0, end});
        // The press starts at the middle of the visible part of the list, converted to screen
        // coordinates.
        const kit::Point middle = table->convertPointToScreen({160, end + table->bounds().size.height / 2});
        touch.press(middle);
        // The finger moves in ten equal steps, each followed by 0.02 s in tracking mode.
        for (int step = 1; step <= 10; ++step) {
            touch.move({middle.x, middle.y - finger * step / 10});
            env.fastForwardBy(0.02, kit::Mode::Tracking);
        }
        // Measured before the finger lifts, since the list moves again after release.
        const double past = table->contentOffset().y + table->bounds().size.height - table->contentSize().height;
        touch.release();
        touch.wait(2);
        env.runUntilIdle();
        return past;
    }

    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    const bool prepared = prepare();
    std::shared_ptr<kit::ViewController> root = kit::ViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = show(root);
};

TEST_F(RewardListViewControllerTest, PushedByAnotherTabItAsksForItsFirstPageAndGoesBackToTheRoot)
{
    const auto records = open(AwardReplies::recordPage({.orders = waitingOrders(3, 1)}));
    ASSERT_TRUE(waitForPage(records, 1));

    // The body carries PageNum 1 and the session id from signIn.
    EXPECT_EQ(service.requestsFor(kModule, kRecords).front().body, R"(PARAM={"PageNum":1,"sid":"5f1c0b6e2d9a4e87"})");
    EXPECT_TRUE(labelShowing("兑奖记录"));
    EXPECT_EQ(records->tableView0()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(row(records, 0)->secLB()->text(), "充值手机号 : 13800138000");

    // After an ordinary push, the back button leaves only the root.
    touch.tap(records->headBar()->leftBtn());
    env.fastForwardBy(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(RewardListViewControllerTest, AfterAnOrderTheSwipeFromTheEdgeHoldsTheTouchesItBeginsUnder)
{
    const auto records = open(AwardReplies::recordPage({.orders = waitingOrders(1, 1)}), true);
    ASSERT_TRUE(waitForPage(records, 1));
    EXPECT_TRUE(navigation->interactivePopGestureRecognizer()->delaysTouchesBegan());
}

TEST_F(RewardListViewControllerTest, AUserWithoutOrdersSeesThePlaceholder)
{
    // The empty page sets maxNumber 0; the test waits for the placeholder text rather than using
    // waitForPage.
    const auto records = open(AwardReplies::recordPage({.orders = {}, .maxNumber = 0}));
    ASSERT_TRUE(waitForRequests(kModule, kRecords));
    ASSERT_TRUE(env.runUntil([&] { return labelShowing("您还没有兑换任何奖品") != nullptr; }));
    EXPECT_TRUE(records->footer()->isHidden());
}

TEST_F(RewardListViewControllerTest, ACopyButtonPutsTheCodeOnThePasteboard)
{
    const auto records = open(AwardReplies::recordPage(
        {.orders = {AwardReplies::record({.type = 5, .status = 1, .card = "6222-01", .code = "pw-77"}),
                    AwardReplies::record({.type = 4, .order = 2, .status = 1, .ps = "SF1001", .address = "北京"})}}));
    ASSERT_TRUE(waitForPage(records, 1));

    struct Step {
        int row;
        bool second;
        const char* copied;
        const char* toast;
    };
    // Row 0 is a delivered card: the first button copies the card number and the second copies the
    // code. Row 1 is delivered goods whose note has no colon, so its whole note is copied. Each
    // copy shows its own toast.
    const std::vector<Step> steps = {
        {0, false, "6222-01", "卡号复制成功"},
        {0, true, "pw-77", "密码复制成功"},
        {1, false, "SF1001", "快递号复制成功"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.copied);
        const auto cell = row(records, step.row);
        touch.tap(step.second ? cell->toCopyBtn2() : cell->toCopyBtn());
        EXPECT_EQ(kit::Pasteboard::generalPasteboard().string(), step.copied);
        EXPECT_TRUE(toastShows(step.toast));
        env.fastForwardBy(3);
    }
}

TEST_F(RewardListViewControllerTest, ThePullMustGoFortyPointsPastTheEndToAskForTheNextPage)
{
    const auto records =
        open(AwardReplies::recordPage({.orders = waitingOrders(8, 1), .currentPage = 1, .maxPage = 2}));
    ASSERT_TRUE(waitForPage(records, 1));

    // A 60-point drag stays under kOverPullPoints and sends no request. A 140-point drag goes past
    // it. The distance is measured because the list moves less than the finger.
    EXPECT_LT(pullPastTheEnd(records, 60), RewardListViewController::kOverPullPoints);
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(service.requestsFor(kModule, kRecords).size(), 1u);

    // Page 2 is queued before the pull that asks for it.
    service.reply(kModule, kRecords,
                  AwardReplies::recordPage({.orders = waitingOrders(2, 9), .currentPage = 2, .maxPage = 2}));
    EXPECT_GT(pullPastTheEnd(records, 140), RewardListViewController::kOverPullPoints);
    ASSERT_TRUE(waitForRequests(kModule, kRecords, 2));
    // The second request asks for PageNum 2. Its rows are inserted, not reloaded: 8 + 2 = 10.
    EXPECT_EQ(service.paramsFor(kModule, kRecords).back()["PageNum"], kit::Value(2));
    ASSERT_TRUE(env.runUntil([&] { return records->tableView0()->numberOfRowsInSection(0) == 10; }));
    EXPECT_EQ(records->tableView0()->lastUpdates().back().kind, kit::TableView::RowUpdate::Kind::Insert);

    // Page 2 of 2 was the last, so a further pull sends nothing.
    pullPastTheEnd(records, 140);
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(service.requestsFor(kModule, kRecords).size(), 2u) << "the last page has come";
}

TEST_F(RewardListViewControllerTest, ShownAgainAfterItWentTheListIsBuiltAgain)
{
    const auto records = open(AwardReplies::recordPage({.orders = waitingOrders(2, 1)}));
    ASSERT_TRUE(waitForPage(records, 1));

    // Covering the screen clears allLogs. Showing it again asks for page 1 anew, so the 3-order
    // reply replaces the earlier 2 rows.
    navigation->pushViewController(kit::ViewController::create(), false);
    env.runUntilIdle();
    EXPECT_FALSE(records->allLogs());
    service.reply(kModule, kRecords, AwardReplies::recordPage({.orders = waitingOrders(3, 1)}));
    navigation->popViewControllerAnimated(false);
    env.runUntilIdle();

    ASSERT_TRUE(waitForPage(records, 2));
    EXPECT_EQ(service.paramsFor(kModule, kRecords).back()["PageNum"], kit::Value(1));
    EXPECT_EQ(records->tableView0()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(labelShowing("兑奖记录"));
}

TEST_F(RewardListViewControllerTest, ThreeTimeOutsShowTheNetworkAlertWhoseButtonAsksAgain)
{
    // Three held replies, so none of the three requests is answered. Each 10-second step lets one
    // request time out, and after the third the alert with kNetAlertTag shows.
    for (int held = 0; held < 3; ++held)
        service.replyHeld(kModule, kRecords, AwardReplies::recordPage({}));
    auto records = RewardListViewController::create();
    navigation->pushViewController(records, false);
    for (std::size_t sent = 1; sent <= 3; ++sent) {
        ASSERT_TRUE(waitForRequests(kModule, kRecords, sent));
        env.fastForwardBy(10);
    }
    ASSERT_TRUE(alertShowing("提示"));
    EXPECT_EQ(kit::AlertView::visibleAlert()->tag(), RewardListViewController::kNetAlertTag);

    // Queued before the alert's button sends the fourth request, which this reply answers.
    service.reply(kModule, kRecords, AwardReplies::recordPage({.orders = waitingOrders(1, 1)}));
    ASSERT_TRUE(tapAlertButton("点击刷新"));
    ASSERT_TRUE(waitForPage(records, 4));
    EXPECT_EQ(records->tableView0()->numberOfRowsInSection(0), 1);
    service.releaseAll();
}

}

namespace {

TEST_F(RewardListViewControllerTest, TheSwipeBackReturnsToTheRootOnlyAfterAnOrderAndNotFromTheList)
{
    struct Row {
        const char* what;
        bool afterAnOrder;
        bool otherOnTheList;
        std::size_t screensLeft;
    };
    // After an order, the swipe with a pan on the screen's view returns to the root, leaving one
    // screen. With the pan on the table, or when opened by the account tab, three screens stay:
    // root, the extra screen and the records.
    const std::vector<Row> rows = {
        {"after an order", true, false, 1},
        {"after an order, the list's own pan", true, true, 3},
        {"opened by the account tab", false, false, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        navigation->pushViewController(kit::ViewController::create(), false);
        const auto records = open(AwardReplies::recordPage({.orders = waitingOrders(1, 1)}), row.afterAnOrder);
        // Requests add up across rows, so the wait uses the count sent so far.
        ASSERT_TRUE(waitForPage(records, service.requestsFor(kModule, kRecords).size()));
        auto other = kit::PanGestureRecognizer::create();
        kit::GestureRecognizer::addToView(other, row.otherOnTheList ? std::static_pointer_cast<kit::View>(
                                                                          records->tableView0())
                                                                    : records->view());

        // The answer is true in every row; the cases differ only in how many screens remain.
        EXPECT_TRUE(records->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
            *navigation->interactivePopGestureRecognizer(), *other));
        env.fastForwardBy(1);

        EXPECT_EQ(navigation->viewControllers().size(), row.screensLeft);
        navigation->popToRootViewControllerAnimated(false);
        env.runUntilIdle();
    }
}


TEST_F(RewardListViewControllerTest, LeftBeforeItsFirstPageItLeavesNoAnimationAndNoAlert)
{
    // The reply is held so that the screen is left while its first page is still pending and the
    // loading animation shows.
    const auto hold = service.replyHeld(kModule, kRecords, AwardReplies::recordPage({.orders = waitingOrders(3, 1)}));
    std::weak_ptr<RewardListViewController> gone;
    {
        const auto records = RewardListViewController::create();
        navigation->pushViewController(records, false);
        ASSERT_TRUE(waitForRequests(kModule, kRecords));
        EXPECT_TRUE(LoadingView::showLoadingView().animationView());
        touch.tap(records->headBar()->leftBtn());
        env.fastForwardBy(1);
        // Only a weak reference outlives the block, so the screen can be freed once nothing else
        // holds it.
        gone = records;
    }
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());

    // Its time-outs send nothing again and show no alert.
    env.fastForwardBy(3 * ServiceRequest::kTimeOutSeconds);
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    hold->release();
    // Releasing the held reply ends the request, and only after that is the screen freed.
    ASSERT_TRUE(env.runUntil([&] { return gone.expired(); })) << "the reply ends the request";
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    EXPECT_EQ(service.requestsFor(kModule, kRecords).size(), 1u);
}
}

TEST_F(RewardListViewControllerTest, ALongListReusesAFewCellsAndEachRowShowsItsOwnOrder)
{
    constexpr int kOrders = 90;
    std::vector<kit::Value> orders;
    for (int order = 1; order <= kOrders; ++order) {
        // Three types in turn give three row heights. Remainder 0 is phone credit at kRowHeight, 1
        // is a card at kCardRowHeight with a second state line, and 2 is a gift code at
        // kGiftCodeRowHeight.
        switch (order % 3) {
        case 0:
            orders.push_back(AwardReplies::record({.type = 2, .order = order, .phone = "13800138000"}));
            break;
        case 1:
            orders.push_back(AwardReplies::record({.type = 5, .order = order, .status = 1, .card = "1234", .code = "99"}));
            break;
        default:
            orders.push_back(AwardReplies::record({.type = 3, .order = order, .status = 1, .code = "GIFT"}));
            break;
        }
    }
    const auto records = open(AwardReplies::recordPage({.orders = orders}));
    ASSERT_TRUE(waitForPage(records, 1));
    const auto& table = records->tableView0();
    ASSERT_EQ(table->numberOfRowsInSection(0), kOrders);

    std::set<std::shared_ptr<kit::TableViewCell>> made;
    std::size_t mostVisible = 0;
    // Scrolls by half a screen at a time up to the largest offset. After each layout, every
    // visible cell must show its own row's order number and height.
    for (double y = 0; y <= table->maximumContentOffset().y; y += table->bounds().size.height / 2) {
        table->setContentOffset({0, y});
        window->layoutIfNeeded();
        for (const kit::IndexPath& shown : table->indexPathsForVisibleRows()) {
            const auto cell = std::dynamic_pointer_cast<RewardListCell>(table->cellForRowAtIndexPath(shown));
            ASSERT_TRUE(cell);
            made.insert(cell);
            const int order = shown.row() + 1;
            EXPECT_EQ(cell->fouLB()->text(), "兑换单号 : " + std::to_string(order));
            EXPECT_EQ(cell->frame().height(), order % 3 == 0   ? RewardListCell::kRowHeight
                                              : order % 3 == 1 ? RewardListCell::kCardRowHeight
                                                               : RewardListCell::kGiftCodeRowHeight);
            EXPECT_EQ(cell->state2()->isHidden(), order % 3 != 1) << "only a card shows a second line";
        }
        mostVisible = std::max(mostVisible, table->indexPathsForVisibleRows().size());
    }
    // The number of distinct cells made stays within four of the most rows visible at once,
    // showing that cells are reused.
    EXPECT_LE(made.size(), mostVisible + 4);
}
