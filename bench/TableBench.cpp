#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/Window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

// A plain table of 10,000 rows of varied heights (44 to 96 points) on a
// 320 × 568 screen: loading it (counts, heights, prefix sums and the first
// screen of cells) and scrolling from top to bottom a screen at a time.
// The counters show that cells are made only for one screen's worth of
// rows and asked for only as rows come on screen. Targets: load under 2 ms,
// a scroll step under 50 µs.
//
// BM_TablePageIn: the table's own part of a list's page-in, 20 rows inserted
// at the end of a table of 100 rows and of one of 10,000, scrolled to its
// end: the batch's checks, the new rows' heights, the layout and the cells
// that come on screen. Target: the same time for both; the counter shows
// that only the new rows' heights are asked.
namespace {

using namespace kit;

constexpr int kRows = 10000;
constexpr const char* kIdentifier = "Row";

constexpr int kPageRows = 20;

class BenchRows : public TableViewDataSource, public TableViewDelegate {
public:
    int rows = kRows;
    int cellsMade = 0;
    int cellRequests = 0;
    std::int64_t heightRequests = 0;

    int tableViewNumberOfRowsInSection(TableView&, int) override { return rows; }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        ++cellRequests;
        auto cell = table.dequeueReusableCellWithIdentifier(kIdentifier);
        if (!cell) {
            cell = TableViewCell::create(kIdentifier);
            ++cellsMade;
        }
        cell->textLabel()->setText("第" + std::to_string(path.row()) + "行");
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        ++heightRequests;
        return 44 + (path.row() * 7919 % 53);
    }
};

struct Scene {
    std::shared_ptr<Window> window = Window::create();
    std::shared_ptr<TableView> table = TableView::create(Screen::main().bounds());
    std::shared_ptr<BenchRows> rows = std::make_shared<BenchRows>();

    Scene()
    {
        window->makeKeyAndVisible();
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
    }
};

void BM_TableLoad(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.table->reloadData();
        scene.window->layoutIfNeeded();
        benchmark::DoNotOptimize(scene.table->contentSize());
    }
    state.counters["cells_made"] = scene.rows->cellsMade;
    state.counters["cells_asked_per_load"] =
        benchmark::Counter(scene.rows->cellRequests, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TableLoad)->Unit(benchmark::kMicrosecond);

void BM_TableScrollStep(benchmark::State& state)
{
    Scene scene;
    scene.window->layoutIfNeeded();
    const double screen = scene.table->bounds().size.height;
    const double end = scene.table->maximumContentOffset().y;
    double y = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        y = y + screen > end ? 0 : y + screen;
        scene.table->setContentOffset({0, y});
        scene.window->layoutIfNeeded();
        ++steps;
    }
    state.counters["cells_made"] = scene.rows->cellsMade;
    state.counters["cells_asked_per_step"] =
        benchmark::Counter(scene.rows->cellRequests, benchmark::Counter::kAvgIterations);
    state.counters["content_height"] = scene.table->contentSize().height;
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_TableScrollStep)->Unit(benchmark::kMicrosecond);

std::vector<IndexPath> lastRows(int from, int count)
{
    std::vector<IndexPath> rows;
    for (int row = from; row < from + count; ++row) {
        rows.push_back(IndexPath::indexPathForRowInSection(row, 0));
    }
    return rows;
}

void BM_TablePageIn(benchmark::State& state)
{
    Scene scene;
    scene.rows->rows = static_cast<int>(state.range(0));
    scene.table->reloadData();
    scene.window->layoutIfNeeded();
    scene.table->setContentOffset({0, scene.table->maximumContentOffset().y});
    scene.window->layoutIfNeeded();
    std::int64_t heightsAsked = 0;
    for (auto _ : state) {
        const int before = scene.rows->rows;
        const std::int64_t asked = scene.rows->heightRequests;
        scene.rows->rows += kPageRows;
        scene.table->insertRowsAtIndexPaths(lastRows(before, kPageRows), TableViewRowAnimation::None);
        scene.window->layoutIfNeeded();
        heightsAsked += scene.rows->heightRequests - asked;

        // The page goes again, so every iteration takes it into a table of the same size.
        state.PauseTiming();
        scene.rows->rows = before;
        scene.table->deleteRowsAtIndexPaths(lastRows(before, kPageRows), TableViewRowAnimation::None);
        scene.window->layoutIfNeeded();
        state.ResumeTiming();
    }
    state.counters["heights_asked_per_page"] =
        benchmark::Counter(static_cast<double>(heightsAsked), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TablePageIn)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}
