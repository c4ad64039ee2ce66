#include "TaskHall/GameGroup.h"
#include "TaskHall/TaskHallPages.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"
#include "Testing/UITestEnvironment.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "Wire/QuenmoorUI.h"
#include "Wire/ServiceReply.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

// A GetApps1 reply of 100 app tasks as the service sends it (every field of
// a task filled in, three steps each), read as the client reads it and shown
// by the task hall. Each iteration takes three steps, reported side by side:
//   parse_ms  the bytes to the page: ServiceReply::parse, QuenmoorUI::readGetApps1;
//   read_ms   the page's entries to tasks: TaskHallPages::reinitAppAryObjects
//             (the client does this off the main thread);
//   apply_ms  the task hall taking them as a new page 1, through the screen's
//             own hand-over to TaskHallSections and its table, and the layout
//             pass that puts the first screen of cells up.
// The time reported is the three together; rows and cells_shown say what the
// table holds and shows afterwards. The icons' addresses are empty, so nothing
// is fetched.
namespace {

constexpr int kTasks = 100;
constexpr int kStepsPerTask = 3;
constexpr int kMissionStates = 3;
constexpr double kMillisecondsPerSecond = 1000;

std::string pageReply()
{
    auto apps = nlohmann::json::array();
    for (int id = 1; id <= kTasks; ++id) {
        auto steps = nlohmann::json::array();
        for (int step = 1; step <= kStepsPerTask; ++step) {
            steps.push_back({
                {"Step", std::to_string(step)},
                {"State", step == 1 ? 2 : 0},
                {"GiftBean", 50 * step},
                {"Info", "下载并打开应用，试玩三分钟"},
                {"Info1", "第" + std::to_string(step) + "步"},
                {"Info2", ""},
            });
        }
        apps.push_back({
            {"AppId", id},
            {"AppName", "应用" + std::to_string(id)},
            {"AppSize", "35.2M"},
            {"AppScore", 4},
            {"AppIcon", ""},
            {"AppInfo", "完成任务即可获得丰厚的金豆奖励"},
            {"AppUrl", "https://apps.example.com/app/id" + std::to_string(100000 + id)},
            {"GiftBeanNum", 300},
            {"GetBeanNum", 0},
            {"Introduce", "一款人气应用，快来试玩吧"},
            {"UrlJump", ""},
            {"UrlVerify", ""},
            {"Description", "按步骤完成任务，审核通过后金豆自动到账。"},
            {"SignIn", 0},
            {"Schemes", "app" + std::to_string(id) + "://"},
            {"SignInState", 0},
            {"MissionState", id % kMissionStates},
            {"Tasks", steps},
        });
    }
    const nlohmann::json reply = {
        {"flag", 1},
        {"body", {{"Apps", apps}, {"AppOpen", 1}, {"MaxNum", kTasks}, {"CurPage", 1}, {"MaxPage", 1}}},
    };
    return reply.dump();
}

// The task hall on the screen, with settings in files of its own.
struct TaskHall {
    kit::UITestEnvironment env{kit::UITestEnvironment::Metrics::Pango};
    kit::ApplicationTestScope app;
    kit::TemporaryDirectory temporary{"task-page-bench"};
    kit::TemporaryStores stores{temporary.path()};
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::shared_ptr<TaskViewController> screen = TaskViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = kit::NavigationController::create(screen);

    TaskHall()
    {
        navigation->showAsRootOf(window);
        env.runUntilIdle();
    }
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TaskPageParseAndApply(benchmark::State& state)
{
    const std::string reply = pageReply();
    TaskHall hall;
    double parseSeconds = 0;
    double readSeconds = 0;
    double applySeconds = 0;
    for (auto _ : state) {
        const auto parseStart = std::chrono::steady_clock::now();
        const auto page = QuenmoorUI::readGetApps1(ServiceReply::parse(reply));
        const double parse = secondsSince(parseStart);

        const auto readStart = std::chrono::steady_clock::now();
        auto groups = TaskHallPages::reinitAppAryObjects(page->apps);
        const double read = secondsSince(readStart);

        const auto applyStart = std::chrono::steady_clock::now();
        hall.screen->hallFeedPageArrived(std::move(groups), 1);
        kit::Screen::main().layoutIfNeeded();
        const double apply = secondsSince(applyStart);

        state.SetIterationTime(parse + read + apply);
        parseSeconds += parse;
        readSeconds += read;
        applySeconds += apply;
    }
    const double perIteration = kMillisecondsPerSecond / static_cast<double>(state.iterations());
    state.counters["parse_ms"] = parseSeconds * perIteration;
    state.counters["read_ms"] = readSeconds * perIteration;
    state.counters["apply_ms"] = applySeconds * perIteration;
    state.counters["bytes"] = static_cast<double>(reply.size());
    auto& table = *hall.screen->tableView();
    int rows = 0;
    for (int section = 0; section < table.numberOfSections(); ++section) {
        rows += table.numberOfRowsInSection(section);
    }
    state.counters["rows"] = rows;
    state.counters["cells_shown"] = static_cast<double>(table.visibleCells().size());
}
BENCHMARK(BM_TaskPageParseAndApply)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}
