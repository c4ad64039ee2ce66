// BM_ListPageIn: the cost, in the main thread's CPU time, of taking in one
// more page of 20 rows on a list screen that holds 100 rows, and on one that
// holds 10,000: the message centre, the income log, the show-off board and
// the exchange records, each the real screen against a scripted service on loopback that answers
// page 1 with all the rows and the next page with 20 more. The time runs
// from the screen's own end-of-scroll check asking for the next page until
// the table shows the new rows, so it holds the reply's reading, the list's
// merge, the table's update and the cells of the rows that come on screen;
// the service's answer on its own thread costs the main thread nothing. The
// target: a page-in at 10,000 rows within 2× of one at 100. Each iteration's
// new page brings rows never shown before, as a real next page does: the
// sizes of texts measured are kept in a cache of a few thousand, which the
// small list's earlier iterations would otherwise fill with the very rows
// of the page timed, and the large list's first page overflows.
//
// Beside the time, each reports:
//   cells_made       the distinct cells the screen made while its list was
//                    scrolled from the top to the end a screen at a time;
//   visible_rows     the most rows on screen at once (target: cells made ≤
//                    visible rows + 4);
//   heap_per_row     the heap the screen kept for each row of page 1, from
//                    the allocator's count of allocated bytes (target for
//                    the records: ≤ 2 KB).
// Run it from a Release build; the page-in is the median of its iterations,
// each on a screen loaded afresh.
#include "Base/AppConfig.h"
#include "Base/MyUserDefault.h"
#include "Community/MessageViewController.h"
#include "Community/ShowPostsFeed.h"
#include "Community/ShowPostsTableView.h"
#include "Device/Device.h"
#include "Foundation/Clock.h"
#include "Foundation/Value.h"
#include "MyAccount/AllTable.h"
#include "MyAccount/IncomeViewController.h"
#include "PrizeExchange/RewardListViewController.h"
#include "Testing/UITestEnvironment.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/Window.h"
#include "support/Application/SharedInstances.h"
#include "support/HeapBytes.h"
#include "support/ScriptedServer.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/UserLogReplies.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kPageRows = 20;
constexpr int kIterations = 5;
constexpr double kReplySeconds = 120;

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// One list screen on an iPhone 5 window, signed in, against the scripted
// service: the environment a screen test gives, without the test.
class ListScene {
public:
    ListScene()
    {
        kit::Device::setCurrent(kit::Device::iPhone5());
        kit::Screen::main().configureForDevice(kit::Device::iPhone5());
        settings_.push_back(std::make_unique<AppConfig::Override>(AppConfig::kServiceURLVariable, service.baseURL()));
        SharedInstances::reset();
        window_ = env.makeKeyWindow();
        MyUserDefault::standardUserDefaults().setSid(kit::Value("bench-sid"));
        navigation = kit::NavigationController::create(kit::ViewController::create());
        navigation->showAsRootOf(window_);
        env.runUntilIdle();
    }

    ~ListScene()
    {
        service.releaseAll();
        navigation.reset();
        window_.reset();
        SharedInstances::reset();
        kit::Device::resetCurrent();
    }

    ListScene(const ListScene&) = delete;
    ListScene& operator=(const ListScene&) = delete;

    void push(const std::shared_ptr<kit::ViewController>& screen)
    {
        navigation->pushViewController(screen, false);
        env.runUntilIdle();
        window_->layoutIfNeeded();
    }

    bool waitForRows(kit::TableView& table, int rows)
    {
        const bool shown = env.runUntil([&] { return table.numberOfRowsInSection(0) >= rows; }, kReplySeconds);
        env.runUntilIdle();
        window_->layoutIfNeeded();
        return shown;
    }

    void scrollToEnd(kit::TableView& table)
    {
        table.setContentOffset({0, table.maximumContentOffset().y});
        window_->layoutIfNeeded();
    }

    // Scrolls from the top to the end a screen at a time; the cells seen and
    // the most rows on screen at once.
    std::pair<int, int> cellsThroughTheList(kit::TableView& table)
    {
        std::set<std::shared_ptr<kit::TableViewCell>> seen;
        std::size_t visible = 0;
        const double step = table.bounds().height();
        for (double y = 0;; y += step) {
            table.setContentOffset({0, std::min(y, table.maximumContentOffset().y)});
            window_->layoutIfNeeded();
            const auto cells = table.visibleCells();
            visible = std::max(visible, cells.size());
            seen.insert(cells.begin(), cells.end());
            if (y >= table.maximumContentOffset().y)
                break;
        }
        return {static_cast<int>(seen.size()), static_cast<int>(visible)};
    }

    kit::UITestEnvironment env{kit::UITestEnvironment::Metrics::Pango};
    // What a screen's controller would hold beside its view (a list's feed).
    std::vector<std::shared_ptr<void>> kept;
    ScriptedServer service;
    std::shared_ptr<kit::NavigationController> navigation;

private:
    std::vector<std::unique_ptr<AppConfig::Override>> settings_;
    std::shared_ptr<kit::Window> window_;
};

// What a list screen's benchmark needs to know of it.
struct ListScreen {
    std::string module;
    std::string method;
    // The reply of `page` (from 1) holding `count` rows from row `first`.
    std::function<std::string(int page, int first, int count)> reply;
    // Opens the screen in the scene; gives its table.
    std::function<std::shared_ptr<kit::TableView>(ListScene& scene)> open;
    // The screen's own check at the end of a scroll, which asks for the next page.
    std::function<void(kit::TableView& table)> endScroll;
};

constexpr int kManyPages = 100000;
const long long kNow = 1418486400;  // 14 December 2014, 00:00 in Beijing

std::string messagesReply(int page, int first, int count)
{
    static const std::vector<std::string> texts = {
        "金豆什么时候到账？",
        "您好，您兑换的话费已经充值成功，请注意查收。如有疑问请在消息中心留言。",
        "好的，谢谢",
        "请问实物奖品一般几天能送到？我已经等了一个星期了，订单号是 20141201。",
    };
    kit::Value list = kit::Value::list();
    for (int row = first; row < first + count; ++row) {
        kit::Value entry = kit::Value::dictionary();
        entry.set("Id", 1000000 - row);
        entry.set("Msg", std::string("#").append(std::to_string(row)) + " " + texts[static_cast<std::size_t>(row) % texts.size()]);
        entry.set("Status", "1");
        entry.set("Time", kNow - static_cast<long long>(row) * 5000);
        entry.set("Type", row % 2 == 0 ? 2 : 1);
        list.append(entry);
    }
    kit::Value body = kit::Value::dictionary();
    body.set("CurPage", page);
    body.set("MaxPage", kManyPages);
    body.set("Msg", list);
    kit::Value reply = kit::Value::dictionary();
    reply.set("flag", 1);
    reply.set("body", body);
    return reply.jsonText();
}

std::string userLogReply(int page, int first, int count)
{
    std::vector<kit::Value> entries;
    for (int row = first; row < first + count; ++row) {
        const bool income = row % 2 == 0;
        entries.push_back(UserLogReplies::entry(
            row + 1, std::string(income ? "完成任务「每日签到」获得金豆 #" : "兑换奖品 #").append(std::to_string(row)),
            std::string(income ? "+" : "-").append(std::to_string(10 + row % 90)), kNow - row * 3600LL));
    }
    return UserLogReplies::page(page, kManyPages, kManyPages * kPageRows, entries);
}

std::string recordsReply(int page, int first, int count)
{
    std::vector<kit::Value> orders;
    for (int row = first; row < first + count; ++row) {
        switch (row % 3) {
        case 0:
            orders.push_back(AwardReplies::record(
                {.type = 2, .order = 100000 + row, .time = kNow - row * 600LL, .phone = "13800138000"}));
            break;
        case 1:
            orders.push_back(AwardReplies::record({.type = 4,
                                                   .order = 100000 + row,
                                                   .status = 1,
                                                   .time = kNow - row * 600LL,
                                                   .product = "蓝牙耳机",
                                                   .ps = "已发货：顺丰 SF1234567890",
                                                   .phone = "13800138000",
                                                   .address = "北京市海淀区中关村大街 1 号"}));
            break;
        default:
            orders.push_back(AwardReplies::record({.type = 5,
                                                   .order = 100000 + row,
                                                   .status = 1,
                                                   .time = kNow - row * 600LL,
                                                   .product = "充值卡 50 元",
                                                   .card = "1234567890123456",
                                                   .code = "654321"}));
            break;
        }
    }
    return AwardReplies::recordPage({.orders = orders, .currentPage = page, .maxPage = kManyPages,
                                     .maxNumber = kManyPages * kPageRows});
}

std::string boardReply(int page, int first, int count)
{
    kit::Value shines = kit::Value::list();
    for (int row = first; row < first + count; ++row) {
        kit::Value post = kit::Value::dictionary();
        post.set("ShId", 1000000 - row);
        post.set("UserId", 5000 + row % 300);
        post.set("Content", std::string("#").append(std::to_string(row)) + " 收到的蓝牙耳机，音质很好，包装也很仔细，感谢 Marvik！");
        post.set("Status", 3);
        post.set("Gold", 20);
        post.set("Time", kNow - row * 900LL);
        post.set("Pic", kit::Value::list());
        shines.append(post);
    }
    kit::Value body = kit::Value::dictionary();
    body.set("Uid", "0");
    body.set("CurPage", page);
    body.set("MaxPage", kManyPages);
    body.set("CurNum", count);
    body.set("ShowNum", 0);
    body.set("Gold1", 50);
    body.set("Gold2", 20);
    body.set("Shines", shines);
    kit::Value reply = kit::Value::dictionary();
    reply.set("flag", 1);
    reply.set("body", body);
    return reply.jsonText();
}

const ListScreen& messageCentre()
{
    static const ListScreen screen{
        "MyCenterUI", "GetMyMsg", messagesReply,
        [](ListScene& scene) {
            auto centre = MessageViewController::create();
            scene.push(centre);
            return centre->messageTable();
        },
        [](kit::TableView& table) {
            if (const auto watcher = table.delegate())
                watcher->scrollViewDidEndDecelerating(table);
        }};
    return screen;
}

const ListScreen& incomeLog()
{
    static const ListScreen screen{
        "MyCenterUI", "GetUserLog", userLogReply,
        [](ListScene& scene) {
            auto log = IncomeViewController::create();
            scene.push(log);
            return std::static_pointer_cast<kit::TableView>(log->allTableview());
        },
        [](kit::TableView& table) {
            if (const auto watcher = table.delegate())
                watcher->scrollViewDidEndDecelerating(table);
        }};
    return screen;
}

const ListScreen& exchangeRecords()
{
    static const ListScreen screen{
        "AwardUI", "GetAwardRecord", recordsReply,
        [](ListScene& scene) {
            auto records = RewardListViewController::create();
            scene.push(records);
            return records->tableView0();
        },
        [](kit::TableView& table) {
            // The records ask for the next page when the finger lifts past the end.
            table.setContentOffset(
                {0, table.maximumContentOffset().y + RewardListViewController::kOverPullPoints + 1});
            if (const auto watcher = table.delegate())
                watcher->scrollViewDidEndDraggingWillDecelerate(table, false);
        }};
    return screen;
}

const ListScreen& showOffBoard()
{
    static const ListScreen screen{
        "ActivityUI", "GetShowOrderList", boardReply,
        [](ListScene& scene) {
            // The activity centre hosts the board under its navigation bar.
            const auto host = kit::ViewController::create();
            scene.push(host);
            auto board = ShowPostsTableView::create({0, 64, 320, 453});
            host->view()->addSubview(board);
            scene.kept.push_back(ShowPostsFeed::create(board, std::make_shared<ScreenRequests>()));
            return std::static_pointer_cast<kit::TableView>(board);
        },
        [](kit::TableView& table) {
            if (const auto watcher = table.delegate())
                watcher->scrollViewDidEndDecelerating(table);
        }};
    return screen;
}

void pageIn(benchmark::State& state, const ListScreen& screen)
{
    const int loaded = static_cast<int>(state.range(0));
    std::vector<double> pageIns;
    double heapPerRow = 0;
    int cellsMade = 0;
    int visibleRows = 0;
    int round = 0;
    for (auto _ : state) {
        ListScene scene;
        const std::size_t heapBefore = heapBytes();
        scene.service.reply(screen.module, screen.method, screen.reply(1, 0, loaded));
        const auto table = screen.open(scene);
        if (!table || !scene.waitForRows(*table, loaded)) {
            state.SkipWithError("page 1 did not show");
            return;
        }
        heapPerRow = static_cast<double>(heapBytes() - std::min(heapBytes(), heapBefore)) / loaded;
        scene.scrollToEnd(*table);

        scene.service.reply(screen.module, screen.method, screen.reply(2, loaded + round++ * kPageRows, kPageRows));
        const double start = threadSeconds();
        screen.endScroll(*table);
        const bool shown = scene.waitForRows(*table, loaded + kPageRows);
        const double seconds = threadSeconds() - start;
        if (!shown) {
            state.SkipWithError("page 2 did not show");
            return;
        }
        state.SetIterationTime(seconds);
        pageIns.push_back(seconds);
        std::tie(cellsMade, visibleRows) = scene.cellsThroughTheList(*table);
    }
    std::sort(pageIns.begin(), pageIns.end());
    state.counters["page_in_median_ms"] = pageIns.empty() ? 0 : pageIns[pageIns.size() / 2] * 1000;
    state.counters["cells_made"] = cellsMade;
    state.counters["visible_rows"] = visibleRows;
    state.counters["heap_per_row"] = heapPerRow;
}

void BM_ListPageIn_MessageCentre(benchmark::State& state)
{
    pageIn(state, messageCentre());
}

void BM_ListPageIn_IncomeLog(benchmark::State& state)
{
    pageIn(state, incomeLog());
}

void BM_ListPageIn_Board(benchmark::State& state)
{
    pageIn(state, showOffBoard());
}

void BM_ListPageIn_Records(benchmark::State& state)
{
    pageIn(state, exchangeRecords());
}

}

BENCHMARK(BM_ListPageIn_MessageCentre)->Arg(100)->Arg(10000)->Iterations(kIterations)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPageIn_IncomeLog)->Arg(100)->Arg(10000)->Iterations(kIterations)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPageIn_Board)->Arg(100)->Arg(10000)->Iterations(kIterations)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPageIn_Records)->Arg(100)->Arg(10000)->Iterations(kIterations)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
