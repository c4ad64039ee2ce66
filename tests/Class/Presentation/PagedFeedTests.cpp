#include "Presentation/PagedFeed.h"

#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Community/MessageViewController.h"
#include "Foundation/Clock.h"
#include "Foundation/NotificationCenter.h"
#include "MyAccount/IncomeViewController.h"
#include "MyAccount/UserLogTable.h"
#include "Presentation/LoadingView.h"
#include "PrizeExchange/RewardListCell.h"
#include "PrizeExchange/RewardListViewController.h"
#include "PrizeExchange/RewardViewController.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/QuenmoorReplies.h"
#include "support/Wire/UserLogReplies.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kPageSize = 10;
constexpr int kFlicksToTheEnd = 6;
// A flick up over the lists of all three screens.
constexpr kit::Point kFlickFrom{160, 500};
constexpr kit::Point kFlickTo{160, 140};

// What a list that pages through the driver shows, as a test sees it.
struct ShownList {
    std::shared_ptr<kit::TableView> table;
    std::shared_ptr<kit::View> footer;
    // Rows of the list's own above its items (the message centre's ask row).
    int rowsAbove = 0;
    // Whether the screen counts itself as requesting (what the root tab bar reads).
    std::function<bool()> isRequesting;
    // Items a row shows (the prize list shows two a row).
    int itemsPerRow = 1;
};

class PagedFeedTest : public ScreenTest {
public:
    PagedFeedTest() { signIn("sid-7"); }
    ~PagedFeedTest() override { service.releaseAll(); }

    // Each opens its screen with its list, as a person reaches it.

    ShownList openMessageCentre()
    {
        auto centre = MessageViewController::create();
        accountTab()->pushViewController(centre, true);
        touch.wait(1);
        return {centre->messageTable(), centre->footer(), MessageList::kFirstMessageRow,
                [centre] { return centre->list().isRequesting(); }};
    }

    ShownList openIncomeLog()
    {
        auto log = IncomeViewController::create();
        accountTab()->pushViewController(log, true);
        touch.wait(1);
        window->layoutIfNeeded();
        const std::shared_ptr<UserLogTable> all = log->allTableview();
        return {all, all->footer(), 0, [all] { return all->isRequesting(); }};
    }

    ShownList openTaskHall()
    {
        service.replyAlways("QuenmoorUI", "SpecalMission", QuenmoorReplies::specialMission({}));
        auto hall = TaskViewController::create();
        show(hall);
        kit::NotificationCenter::defaultCenter().post(AppNotifications::kLoggedInNotification);
        return {hall->tableView(), hall->footer(), 0, [hall] { return hall->isRequesting(); }};
    }

    // The prize tab, loaded as the root tab bar loads it: the screen's own
    // first call prepares, the tab bar's asks for page 1.
    ShownList openPrizeTab()
    {
        MyUserDefault::standardUserDefaults().setIsShowDutyView(1);
        auto prizes = RewardViewController::create();
        show(prizes);
        prizes->initWithObjects();
        return {prizes->goodsContent(), prizes->footer(), 0, [prizes] { return prizes->isRequesting(); },
                RewardGoodsList::kPrizesPerRow};
    }

    ShownList openExchangeRecords()
    {
        auto records = RewardListViewController::create();
        accountTab()->pushViewController(records, true);
        touch.wait(1);
        return {records->tableView0(), records->footer(), 0, [records] { return records->isRequesting(); }};
    }

protected:
    // The account tab's root, under which its screens are pushed.
    std::shared_ptr<kit::NavigationController> accountTab()
    {
        if (!account)
            account = show(std::make_shared<kit::ViewController>());
        return account;
    }

    // Flicks the list up until it rests at its end and asks for its next
    // page, which shows the footer, or `flicks` times.
    void flickToTheEnd(const ShownList& shown, int flicks = kFlicksToTheEnd)
    {
        for (int flick = 0; flick < flicks && shown.footer->isHidden(); ++flick) {
            touch.fling(kFlickFrom, kFlickTo);
            touch.wait(3);
        }
    }

    int itemRows(const ShownList& shown) const { return shown.table->numberOfRowsInSection(0) - shown.rowsAbove; }
    static int rowsFor(const ShownList& shown, int items) { return (items + shown.itemsPerRow - 1) / shown.itemsPerRow; }

    std::shared_ptr<kit::NavigationController> account;
};

// Each list that pages through the one driver keeps its own rules: a page
// brings its rows (a page of an odd count of prizes leaves a half-filled row
// that the next page fills), the footer's animation shows while a further
// page loads, resting at the end after the last page shows the last item and
// asks for nothing more, an empty list shows the list's own placeholder, and
// a refusal shows nothing, leaves no animation and sends nothing again.
TEST_F(PagedFeedTest, EachListKeepsItsOwnPagingRules)
{
    const long long now = static_cast<long long>(kit::Clock::now());
    struct Row {
        const char* name;
        const char* module;
        const char* method;
        std::function<ShownList(PagedFeedTest&)> open;
        // Page `page` of `maxPage`, with `count` items numbered from page × 100.
        std::function<std::string(int page, int maxPage, int count)> page;
        std::string empty;
        std::vector<std::string> placeholder;
        std::string refusal;
        // Whether a refused page leaves the screen counted as requesting.
        bool requestingAfterRefusal;
        int pageSize = kPageSize;
        // What the last item of the last page shows, when the list's items
        // tell each other apart.
        std::string endText = {};
    };
    const auto messages = [](int page, int maxPage, int count) {
        std::string list = "[";
        for (int index = 0; index < count; ++index)
            list += (index ? "," : "") + std::string(R"({"Id":)") + std::to_string(page * 100 - index) +
                    R"(,"Msg":"消息","Status":"1","Time":1700000000,"Type":1})";
        return R"({"flag":1,"body":{"CurPage":)" + std::to_string(page) + R"(,"MaxPage":)" +
               std::to_string(maxPage) + R"(,"Msg":)" + list + "]}}";
    };
    const auto logs = [now](int page, int maxPage, int count) {
        return UserLogReplies::page(page, maxPage, maxPage * count, UserLogReplies::entries(page * 100, count, now));
    };
    const auto tasks = [](int page, int maxPage, int count) {
        std::vector<kit::Value> apps;
        for (int index = 0; index < count; ++index)
            apps.push_back(QuenmoorReplies::appTask({.appId = page * 100 + index, .missionState = 0}));
        return QuenmoorReplies::appsPage({.apps = apps, .currentPage = page, .maxPage = maxPage});
    };
    const auto prizes = [](int page, int maxPage, int count) {
        return AwardReplies::awardPage(
            {.awards = AwardReplies::prizes(count, page * 100), .currentPage = page, .maxPage = maxPage});
    };
    const auto orders = [](int page, int maxPage, int count) {
        std::vector<kit::Value> list;
        for (int order = page * 100; order < page * 100 + count; ++order)
            list.push_back(AwardReplies::record({.order = order, .product = "兑换" + std::to_string(order)}));
        return AwardReplies::recordPage({.orders = list, .currentPage = page, .maxPage = maxPage,
                                         .maxNumber = maxPage * count});
    };
    constexpr int kOddPrizePage = 5;
    const std::vector<Row> rows = {
        {"the message centre", "MyCenterUI", "GetMyMsg", [](PagedFeedTest& test) { return test.openMessageCentre(); }, messages,
         R"({"flag":1,"body":{"CurPage":1,"MaxPage":1,"Msg":null}})",
         {MessageViewController::kEmptyLineOne, MessageViewController::kEmptyLineTwo},
         R"({"flag":2,"message":-1})", false},
        {"the income log", "MyCenterUI", "GetUserLog", [](PagedFeedTest& test) { return test.openIncomeLog(); }, logs,
         UserLogReplies::page(1, 0, 0, {}), {UserLogTable::kPlaceholderText}, R"({"flag":2,"message":-1003})",
         false},
        // The account tab's screens come first: the task hall and the prize
        // tab each take the window's root.
        {"the exchange records", "AwardUI", "GetAwardRecord",
         [](PagedFeedTest& test) { return test.openExchangeRecords(); }, orders,
         AwardReplies::recordPage({.maxNumber = 0}), {RewardListViewController::kEmptyText},
         R"({"flag":2,"message":-1})", false, kPageSize,
         RewardListCell::kPrizeNamePrefix + std::string("兑换") + std::to_string(200 + kPageSize - 1)},
        {"the task hall", "QuenmoorUI", "GetApps1", [](PagedFeedTest& test) { return test.openTaskHall(); }, tasks,
         QuenmoorReplies::appsPage({.apps = {}, .currentPage = 1, .maxPage = 1}), {}, "<html>502</html>", true},
        {"the prize list", "AwardUI", "GetAwardList", [](PagedFeedTest& test) { return test.openPrizeTab(); }, prizes,
         AwardReplies::awardPage({}), {}, R"({"flag":2,"message":-1})", false, kOddPrizePage,
         "礼品" + std::to_string(200 + kOddPrizePage - 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto sent = [&] { return service.requestsFor(row.module, row.method).size(); };
        const auto askedPage = [&] { return lastParams(row.module, row.method)["PageNum"].intValue(); };

        // A page brings its rows.
        std::size_t before = sent();
        service.reply(row.module, row.method, row.page(1, 2, row.pageSize));
        ShownList shown = row.open(*this);
        ASSERT_TRUE(waitForRequests(row.module, row.method, before + 1));
        ASSERT_TRUE(env.runUntil([&] { return itemRows(shown) == rowsFor(shown, row.pageSize); }));
        EXPECT_EQ(askedPage(), 1);
        EXPECT_TRUE(shown.footer->isHidden());
        ASSERT_TRUE(waitForRepliesToArrive());
        EXPECT_FALSE(LoadingView::showLoadingView().animationView());

        // The footer shows while the next page loads.
        const auto held = service.replyHeld(row.module, row.method, row.page(2, 2, row.pageSize));
        flickToTheEnd(shown);
        ASSERT_TRUE(waitForRequests(row.module, row.method, before + 2));
        EXPECT_EQ(askedPage(), 2);
        EXPECT_FALSE(shown.footer->isHidden());
        held->release();
        ASSERT_TRUE(env.runUntil([&] { return itemRows(shown) == rowsFor(shown, 2 * row.pageSize); }));
        ASSERT_TRUE(waitForRepliesToArrive());
        EXPECT_TRUE(shown.footer->isHidden());

        // At the end of the last page, nothing more is asked for.
        flickToTheEnd(shown, 2);
        ASSERT_TRUE(waitForRepliesToArrive());
        EXPECT_EQ(sent(), before + 2);
        EXPECT_TRUE(shown.footer->isHidden());
        EXPECT_FALSE(shown.isRequesting());
        if (!row.endText.empty()) {
            EXPECT_TRUE(labelShowing(row.endText)) << row.endText;
        }

        // An empty list shows its placeholder.
        before = sent();
        service.reply(row.module, row.method, row.empty);
        shown = row.open(*this);
        ASSERT_TRUE(waitForRequests(row.module, row.method, before + 1));
        ASSERT_TRUE(waitForRepliesToArrive());
        touch.wait(1);
        EXPECT_EQ(itemRows(shown), 0);
        for (const std::string& line : row.placeholder)
            EXPECT_TRUE(labelShowing(line)) << line;

        // A refusal shows nothing and sends nothing again.
        before = sent();
        service.reply(row.module, row.method, row.refusal);
        shown = row.open(*this);
        ASSERT_TRUE(waitForRequests(row.module, row.method, before + 1));
        ASSERT_TRUE(waitForRepliesToArrive());
        env.fastForwardBy(3 * ServiceRequest::kTimeOutSeconds);
        ASSERT_TRUE(waitForRepliesToArrive());
        EXPECT_EQ(itemRows(shown), 0);
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        EXPECT_FALSE(LoadingView::showLoadingView().animationView());
        EXPECT_TRUE(shown.footer->isHidden());
        for (const std::string& line : row.placeholder)
            EXPECT_FALSE(labelShowing(line)) << line;
        EXPECT_EQ(sent(), before + 1);
        EXPECT_EQ(shown.isRequesting(), row.requestingAfterRefusal);
        if (account)
            account->popToRootViewControllerAnimated(false);
        env.runUntilIdle();
    }
}

}
