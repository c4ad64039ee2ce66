// The frame budget of every screen of the application: the headless tour
// (AppTour) runs in this process against the local web service with a fresh
// demo database, and at each of its stops, the screen settled, a screen hook
// times full frames of what shows: every shown view laid out again and the
// whole screen drawn at the default profile (320 × 568 points at scale 2),
// in the main thread's CPU time, so that other programs on the machine do
// not count (the worst frame's wall time is reported beside).
// BM_ScreenFrames reports each stop's mean frame ("NN-name", the tour's
// numbering), the slowest of them (slowest_ms) and the worst single frame
// (worst_frame_ms) with the stop it came from (worst_frame_stop, the NN;
// the label names it and which of the stop's frames it was); the budget is
// 4 ms a frame.
//
// BM_ListFling flings each long list at the stop that shows it (task hall,
// prize list, exchange records, message centre, show-off board, income log,
// daily activities, share list) through 500 rows: the list's offset moves
// by a quick fling's distance a frame, down to the end of the rows it has
// loaded and back as often as it takes for 500 rows to pass, and each frame
// is laid out and drawn. It reports each list's worst frame, the worst of
// all (worst_list_ms, the label names its list and which of its frames it
// was) and each list's mean frame (<list>_mean); a list too
// short to scroll is left out. At the first stop the operator sends the
// tour's user messages and bean credits, so that the message centre and the
// income log have rows to fling.
//
// Both report from one walk of the tour, made by whichever runs first. The
// walk runs the application as the program does: its fonts prepared at
// start, one renderer drawing every frame.
#include "Application/AppDelegate.h"
#include "Application/AppTour.h"
#include "Base/MyUserDefault.h"
#include "Rendering/Renderer.h"
#include "ShellMain.h"
#include "Testing/ChildProcess.h"
#include "Testing/TemporaryDirectory.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kServiceStartSeconds = 20;
constexpr double kCommandSeconds = 20;
// The operator's messages and credits given to the tour's user at the first
// stop, so that the message centre and the income log have rows to fling.
constexpr int kOperatorLines = 40;
constexpr int kFramesPerScreen = 20;
constexpr double kFrameBudgetMilliseconds = 4;
constexpr int kFlungRows = 500;
// A quick fling's travel in one frame at 60 frames a second.
constexpr double kFlingPointsPerFrame = 60;

// The stops that show a long list, and the list's name in the report.
const std::map<std::string, std::string>& longLists()
{
    static const std::map<std::string, std::string> lists{
        {"task-hall", "task_hall"},
        {"prize-list", "prize_list"},
        {"exchange-records", "records"},
        {"message-centre", "message_centre"},
        {"show-posts-square", "board"},
        {"income-all", "income_log"},
        {"activity-centre-daily", "daily_activities"},
        {"share-to-earn", "share_list"},
    };
    return lists;
}

// The local web service with a fresh demo database.
class FrameService {
public:
    FrameService()
        : directory_("zomarvik-frames"),
          process_({ZOMARVIK_SERVICE_PROGRAM, "--port", "0", "--db", (directory_.path() / "service.db").string()})
    {
        if (const auto line = process_.readLineStartingWith("listening on ", kServiceStartSeconds))
            std::sscanf(line->c_str(), "listening on %*[^:]:%d", &port_);
    }
    ~FrameService() { process_.terminate(); }
    FrameService(const FrameService&) = delete;
    FrameService& operator=(const FrameService&) = delete;

    bool isRunning() const { return port_ > 0; }

    // Runs one of the operator's commands on the service's database.
    void admin(const std::vector<std::string>& words) const
    {
        std::vector<std::string> arguments{ZOMARVIK_SERVICE_PROGRAM, "admin", "--db",
                                           (directory_.path() / "service.db").string()};
        arguments.insert(arguments.end(), words.begin(), words.end());
        kit::ChildProcess command(arguments);
        while (command.readLine(kCommandSeconds)) {
        }
    }

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/index.php"; }
    const std::filesystem::path& directory() const { return directory_.path(); }

private:
    kit::TemporaryDirectory directory_;
    kit::ChildProcess process_;
    int port_ = 0;
};

using Milliseconds = std::chrono::duration<double, std::milli>;

// The CPU time this thread has used: what a frame costs, also while other
// programs keep the machine's cores busy and the wall clock runs on.
Milliseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Frames timed in this thread's CPU time, with the worst in wall time beside
// and which frame (counted from 0) the worst was.
struct Frames {
    double meanMilliseconds = 0;
    double worstMilliseconds = 0;
    double worstWallMilliseconds = 0;
    int worstFrame = 0;
    int count = 0;

    void add(double milliseconds, double wallMilliseconds)
    {
        meanMilliseconds = (meanMilliseconds * count + milliseconds) / (count + 1);
        if (milliseconds > worstMilliseconds) {
            worstMilliseconds = milliseconds;
            worstFrame = count;
        }
        worstWallMilliseconds = std::max(worstWallMilliseconds, wallMilliseconds);
        ++count;
    }
};

// The cells of one fling: the distinct cells shown, and the most shown in
// one frame.
struct FlingCells {
    std::set<std::shared_ptr<kit::TableViewCell>> made;
    std::size_t mostShown = 0;

    void add(const std::vector<std::shared_ptr<kit::TableViewCell>>& shown)
    {
        made.insert(shown.begin(), shown.end());
        mostShown = std::max(mostShown, shown.size());
    }
};

// What a fling's cells came to.
struct CellCount {
    int made = 0;
    int mostShown = 0;
};

struct Fling {
    Frames frames;
    CellCount cells;
};

// What one walk of the tour measured, by stop ("NN-name") and by list.
struct TourFrames {
    std::vector<std::pair<std::string, Frames>> screens;
    std::vector<std::pair<std::string, Frames>> lists;
    std::vector<std::pair<std::string, CellCount>> listCells;
    std::string failure;
};

void markForLayout(kit::View& view)
{
    if (view.isHidden())
        return;
    view.setNeedsLayout();
    for (const auto& subview : view.subviews())
        markForLayout(*subview);
}

// One frame: the given change, then layout and drawing, timed together.
template <class Change>
void timeFrame(kit::Renderer& renderer, Frames& frames, const Change& change)
{
    const auto startWall = std::chrono::steady_clock::now();
    const auto startCpu = threadCpuTime();
    change();
    const auto& pixels = renderer.render();
    benchmark::DoNotOptimize(&pixels);
    frames.add((threadCpuTime() - startCpu).count(), Milliseconds(std::chrono::steady_clock::now() - startWall).count());
}

Frames screenFrames(kit::Renderer& renderer)
{
    Frames frames;
    for (int frame = 0; frame < kFramesPerScreen; ++frame) {
        timeFrame(renderer, frames, [] {
            for (const auto& window : kit::Screen::main().windows())
                markForLayout(*window);
        });
    }
    return frames;
}

double visibleArea(const kit::View& view)
{
    const kit::Rect onScreen = view.convertRectTo(view.bounds(), nullptr);
    const kit::Rect screen = kit::Screen::main().bounds();
    const double width = std::min(onScreen.maxX(), screen.maxX()) - std::max(onScreen.minX(), screen.minX());
    const double height = std::min(onScreen.maxY(), screen.maxY()) - std::max(onScreen.minY(), screen.minY());
    return width > 0 && height > 0 ? width * height : 0;
}

void collectTables(const std::shared_ptr<kit::View>& view, std::vector<std::shared_ptr<kit::TableView>>& tables)
{
    if (view->isHidden())
        return;
    if (auto table = std::dynamic_pointer_cast<kit::TableView>(view))
        tables.push_back(std::move(table));
    for (const auto& subview : view->subviews())
        collectTables(subview, tables);
}

// The list the stop shows: the table taking the most of the screen.
std::shared_ptr<kit::TableView> shownList()
{
    std::vector<std::shared_ptr<kit::TableView>> tables;
    for (const auto& window : kit::Screen::main().windows())
        collectTables(window, tables);
    const auto largest = std::max_element(tables.begin(), tables.end(), [](const auto& a, const auto& b) {
        return visibleArea(*a) < visibleArea(*b);
    });
    return largest == tables.end() ? nullptr : *largest;
}

int rowCount(kit::TableView& table)
{
    int rows = 0;
    for (int section = 0; section < table.numberOfSections(); ++section)
        rows += table.numberOfRowsInSection(section);
    return rows;
}

// Flings the list down to its end and back until kFlungRows rows have passed,
// one frame at a time, then puts it back where it was.
std::optional<Fling> fling(kit::Renderer& renderer)
{
    const auto table = shownList();
    const int rows = table ? rowCount(*table) : 0;
    if (rows == 0)
        return std::nullopt;
    const kit::Point resting = table->contentOffset();
    const double rowHeight = table->contentSize().height / rows;
    const double bottom = std::max(0.0, table->contentSize().height - table->bounds().height());
    if (bottom <= 0)
        return std::nullopt;
    Fling fling;
    FlingCells cells;
    cells.add(table->visibleCells());
    double offset = resting.y;
    double direction = 1;
    double travelled = 0;
    while (travelled < kFlungRows * rowHeight) {
        double next = offset + direction * kFlingPointsPerFrame;
        if (next >= bottom || next <= 0) {
            next = std::clamp(next, 0.0, bottom);
            direction = -direction;
        }
        travelled += std::abs(next - offset);
        offset = next;
        timeFrame(renderer, fling.frames,
                  [&table, &resting, offset] { table->setContentOffset({resting.x, offset}); });
        cells.add(table->visibleCells());
    }
    table->setContentOffset(resting);
    fling.cells = {.made = static_cast<int>(cells.made.size()), .mostShown = static_cast<int>(cells.mostShown)};
    return fling;
}

// Messages from the operator and bean credits, one income line each, for
// the tour's user.
void giveLongLists(const FrameService& service)
{
    const std::string user = MyUserDefault::standardUserDefaults().getUserId().description();
    for (int line = 1; line <= kOperatorLines; ++line) {
        service.admin({"send-message", user, "第" + std::to_string(line) + "条消息：您的兑换已处理，请查收。"});
        service.admin({"credit-beans", user, std::to_string(line)});
    }
}

TourFrames walkTour()
{
    TourFrames measured;
    FrameService service;
    if (!service.isRunning()) {
        measured.failure = "the local web service did not start";
        return measured;
    }
    auto delegate = std::make_shared<AppDelegate>();
    // One renderer for the whole walk, as the shell keeps one for every frame
    // it shows: a renderer made afresh at each stop would put the page faults
    // of a new 640 × 1136 bitmap into the stop's first frame.
    std::optional<kit::Renderer> kept;
    const auto measure = [&measured, &service, &kept](int ordinal, const std::string& stop) {
        if (measured.screens.empty())
            giveLongLists(service);
        kit::Renderer& renderer = kept ? *kept : kept.emplace(kit::Screen::main());
        const std::string file = Tour::screenshotFileName(ordinal, stop);
        measured.screens.emplace_back(file.substr(0, file.size() - std::string(".png").size()), screenFrames(renderer));
        const auto list = longLists().find(stop);
        if (list == longLists().end())
            return;
        if (const auto flung = fling(renderer)) {
            measured.lists.emplace_back(list->second, flung->frames);
            measured.listCells.emplace_back(list->second, flung->cells);
        }
    };
    std::ostringstream out;
    std::ostringstream err;
    const int status = ShellMain::run({"--service", service.address(), "--data-dir",
                                       (service.directory() / "client").string(), "--headless", "--tour",
                                       (service.directory() / "tour").string()},
                                      {.makeDelegate = [delegate] { return delegate; },
                                       .makeTour = [delegate, &measure] {
                                           Tour tour = AppTour::make(delegate);
                                           tour.setScreenHook(measure);
                                           return tour;
                                       },
                                       .fonts = ShellMain::Fonts::PreparedAtStart},
                                      out, err);
    if (status != 0)
        measured.failure = "the tour did not complete: " + err.str();
    return measured;
}

const TourFrames& tourFrames()
{
    static const TourFrames measured = walkTour();
    return measured;
}

// Reports each entry's figure, the largest of them as `largestName`, the
// worst single frame of all in CPU and in wall time, and which entry and
// which of its frames (counted from 0) that worst frame was: in the
// counter worst_frame_index and in the label; the iteration's time is every
// frame's CPU time. Returns the entry with the worst single frame.
std::string report(benchmark::State& state, const std::vector<std::pair<std::string, Frames>>& entries,
                   double Frames::*figure, const char* largestName)
{
    double largest = 0;
    double worstWallFrame = 0;
    double total = 0;
    int overBudget = 0;
    const std::pair<std::string, Frames>* worst = nullptr;
    for (const auto& entry : entries) {
        const auto& [name, frames] = entry;
        state.counters[name] = frames.*figure;
        largest = std::max(largest, frames.*figure);
        if (!worst || frames.worstMilliseconds > worst->second.worstMilliseconds)
            worst = &entry;
        worstWallFrame = std::max(worstWallFrame, frames.worstWallMilliseconds);
        total += frames.meanMilliseconds * frames.count;
        overBudget += frames.*figure > kFrameBudgetMilliseconds ? 1 : 0;
    }
    state.counters[largestName] = largest;
    state.counters["worst_frame_ms"] = worst ? worst->second.worstMilliseconds : 0;
    state.counters["worst_frame_index"] = worst ? worst->second.worstFrame : 0;
    state.counters["worst_wall_frame_ms"] = worstWallFrame;
    state.counters["over_budget"] = overBudget;
    state.SetIterationTime(total / 1000);
    if (!worst)
        return {};
    state.SetLabel("worst frame: " + worst->first + " frame " + std::to_string(worst->second.worstFrame) + " of " +
                   std::to_string(worst->second.count));
    return worst->first;
}

void BM_ScreenFrames(benchmark::State& state)
{
    const TourFrames& measured = tourFrames();
    for (auto _ : state) {
        if (!measured.failure.empty()) {
            state.SkipWithError(measured.failure.c_str());
            return;
        }
        const std::string worstStop = report(state, measured.screens, &Frames::meanMilliseconds, "slowest_ms");
        state.counters["worst_frame_stop"] = worstStop.empty() ? 0 : std::stoi(worstStop);
    }
}

void BM_ListFling(benchmark::State& state)
{
    const TourFrames& measured = tourFrames();
    for (auto _ : state) {
        if (!measured.failure.empty()) {
            state.SkipWithError(measured.failure.c_str());
            return;
        }
        report(state, measured.lists, &Frames::worstMilliseconds, "worst_list_ms");
        for (const auto& [name, frames] : measured.lists)
            state.counters[name + "_mean"] = frames.meanMilliseconds;
        for (const auto& [name, cells] : measured.listCells) {
            state.counters[name + "_cells"] = cells.made;
            state.counters[name + "_shown"] = cells.mostShown;
        }
    }
}

}

BENCHMARK(BM_ScreenFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListFling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
