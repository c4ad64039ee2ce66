#include "UI/TableView.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/TableViewLayout.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit {
namespace {

// A cell that counts how often it was made ready for another row.
class CountingCell : public TableViewCell {
public:
    static std::shared_ptr<CountingCell> create(std::string identifier)
    {
        return std::make_shared<CountingCell>(Token{}, std::move(identifier));
    }
    using TableViewCell::TableViewCell;

    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

// Rows of varied heights (30 to 70 points, repeating every five rows),
// counted per section, and a log of what the table asked.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr const char* kIdentifier = "Row";

    std::vector<int> counts;
    std::vector<std::string> log;
    bool logging = false;
    int cellRequests = 0;
    int cellsMade = 0;
    std::vector<IndexPath> selections;
    std::shared_ptr<TableViewCell> lastDequeued;
    double headerHeight = 0;

    static double heightOf(int row) { return 30 + (row % 5) * 10; }

    int numberOfSectionsInTableView(TableView&) override
    {
        note("sections");
        return static_cast<int>(counts.size());
    }
    int tableViewNumberOfRowsInSection(TableView&, int section) override
    {
        note("rows(" + std::to_string(section) + ")");
        return counts[static_cast<std::size_t>(section)];
    }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        note("cell(" + path.description() + ")");
        ++cellRequests;
        lastDequeued = table.dequeueReusableCellWithIdentifier(kIdentifier);
        auto cell = lastDequeued;
        if (!cell) {
            cell = CountingCell::create(kIdentifier);
            ++cellsMade;
        }
        cell->textLabel()->setText(path.description());
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& path) override { return heightOf(path.row()); }
    double tableViewHeightForHeaderInSection(TableView&, int) override { return headerHeight; }
    std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int section) override
    {
        auto header = View::create();
        header->setTag(100 + section);
        return header;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selections.push_back(path); }

private:
    void note(std::string what)
    {
        if (logging) {
            log.push_back(std::move(what));
        }
    }
};

IndexPath row(int row, int section = 0)
{
    return IndexPath::indexPathForRowInSection(row, section);
}

class TableViewTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    std::shared_ptr<TableView> table = TableView::create(Screen::main().bounds());
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();

    void show(std::vector<int> counts)
    {
        rows->counts = std::move(counts);
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        window->layoutIfNeeded();
    }

    // The rows that overlap [top, bottom) of one section, counted the slow way.
    static std::vector<IndexPath> rowsShowingBetween(double top, double bottom, int count)
    {
        std::vector<IndexPath> shown;
        double y = 0;
        for (int r = 0; r < count && y < bottom; ++r) {
            const double height = Rows::heightOf(r);
            if (y + height > top) {
                shown.push_back(row(r));
            }
            y += height;
        }
        return shown;
    }
};

TEST_F(TableViewTest, AsksForCellsOfTheVisibleRowsOnly)
{
    constexpr int kRows = 10000;
    show({kRows});
    const double height = Screen::main().bounds().size.height;

    const auto firstScreen = rowsShowingBetween(0, height, kRows);
    EXPECT_EQ(table->indexPathsForVisibleRows(), firstScreen);
    EXPECT_EQ(rows->cellRequests, static_cast<int>(firstScreen.size()));
    EXPECT_EQ(table->contentSize().height, 50.0 * kRows);

    table->setContentOffset({0, 250000});
    window->layoutIfNeeded();
    const auto farDown = rowsShowingBetween(250000, 250000 + height, kRows);
    EXPECT_EQ(table->indexPathsForVisibleRows(), farDown);
    EXPECT_EQ(rows->cellRequests, static_cast<int>(firstScreen.size() + farDown.size()));

    // Flinging through the list makes no more cells than fit on a screen.
    for (int fling = 0; fling < 5; ++fling) {
        touch.fling({160, 500}, {160, 100});
        touch.wait(4);
    }
    EXPECT_GT(table->contentOffset().y, 250000 + 5000);
    EXPECT_LE(rows->cellsMade, static_cast<int>(firstScreen.size()) + 2);
    EXPECT_EQ(table->cellForRowAtIndexPath(row(0)), nullptr) << "row 0 is far off screen";
}

TEST_F(TableViewTest, ReuseGivesNothingFromAnEmptyPoolAndTheCellThatScrolledOff)
{
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier(Rows::kIdentifier), nullptr);
    show({100});
    EXPECT_EQ(rows->lastDequeued, nullptr);
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier(Rows::kIdentifier), nullptr) << "all cells are in use";

    const auto firstCell = table->cellForRowAtIndexPath(row(0));
    ASSERT_NE(firstCell, nullptr);
    // Row 0 is 30 points high: scrolling 31 points takes it off screen.
    table->setContentOffset({0, 31});
    window->layoutIfNeeded();

    EXPECT_EQ(table->cellForRowAtIndexPath(row(0)), nullptr);
    EXPECT_EQ(rows->lastDequeued, firstCell) << "the next row that came on took the cell that went off";
    EXPECT_EQ(std::static_pointer_cast<CountingCell>(firstCell)->reuses, 1);
    const auto visible = table->indexPathsForVisibleRows();
    EXPECT_EQ(table->cellForRowAtIndexPath(visible.back()), firstCell);
    EXPECT_EQ(firstCell->textLabel()->text(), visible.back().description());
}

TEST_F(TableViewTest, AsksForSectionsBeforeRowsAtReloadAndAfterEveryBatch)
{
    show({3, 2});
    rows->logging = true;

    table->reloadData();
    window->layoutIfNeeded();
    ASSERT_GE(rows->log.size(), 3u);
    EXPECT_EQ(rows->log[0], "sections");
    EXPECT_EQ(rows->log[1], "rows(0)");
    EXPECT_EQ(rows->log[2], "rows(1)");

    rows->log.clear();
    rows->counts[1] = 3;
    table->insertRowsAtIndexPaths({row(2, 1)}, TableViewRowAnimation::Fade);
    ASSERT_GE(rows->log.size(), 3u);
    const std::vector<std::string> asked(rows->log.begin(), rows->log.begin() + 3);
    EXPECT_EQ(asked, (std::vector<std::string>{"sections", "rows(0)", "rows(1)"}));
}

TEST_F(TableViewTest, BatchWhoseCountsDisagreeIsCaughtAndTheTableReloads)
{
    show({5});
    table->beginUpdates();
    table->insertRowsAtIndexPaths({row(0), row(1)}, TableViewRowAnimation::Top);
    rows->counts[0] = 6;  // one row added, two announced
#ifndef NDEBUG
    EXPECT_THROW(table->endUpdates(), std::logic_error);
#else
    EXPECT_NO_THROW(table->endUpdates());
#endif
    EXPECT_EQ(table->numberOfRowsInSection(0), 6);
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 6u);

    // Announcing a row the data source does not have is caught the same way.
    rows->counts[0] = 6;
#ifndef NDEBUG
    EXPECT_THROW(table->deleteRowsAtIndexPaths({row(9)}, TableViewRowAnimation::None), std::logic_error);
#else
    table->deleteRowsAtIndexPaths({row(9)}, TableViewRowAnimation::None);
#endif
    EXPECT_EQ(table->numberOfRowsInSection(0), 6);
}

TEST_F(TableViewTest, InsertedRowsHaveCellsAtOnceAndKeptRowsKeepTheirCells)
{
    show({4});
    const auto oldSecond = table->cellForRowAtIndexPath(row(1));
    const auto oldThird = table->cellForRowAtIndexPath(row(2));

    rows->counts[0] = 4 + 1 - 1;
    table->beginUpdates();
    table->insertRowsAtIndexPaths({row(1)}, TableViewRowAnimation::Fade);
    table->deleteRowsAtIndexPaths({row(2)}, TableViewRowAnimation::Left);
    table->endUpdates();

    const auto inserted = table->cellForRowAtIndexPath(row(1));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->textLabel()->text(), "0.1");
    EXPECT_EQ(table->cellForRowAtIndexPath(row(2)), oldSecond) << "old row 1 moved down one";
    EXPECT_NE(table->cellForRowAtIndexPath(row(3)), oldThird) << "old row 2 was deleted";
    EXPECT_EQ(table->cellForRowAtIndexPath(row(2))->frame().origin.y, 30 + 40);

    ASSERT_EQ(table->lastUpdates().size(), 2u);
    EXPECT_EQ(table->lastUpdates()[0].kind, TableView::RowUpdate::Kind::Insert);
    EXPECT_EQ(table->lastUpdates()[0].animation, TableViewRowAnimation::Fade);
    EXPECT_EQ(table->lastUpdates()[1].kind, TableView::RowUpdate::Kind::Delete);
    EXPECT_EQ(table->lastUpdates()[1].animation, TableViewRowAnimation::Left);
    // The inserted row fades in.
    EXPECT_LT(inserted->presentation(env.now()).alpha, 0.5);
    env.fastForwardBy(TableView::kRowAnimationSeconds);
    EXPECT_EQ(inserted->presentation(env.now()).alpha, 1);

    rows->counts[0] = 4;
    table->reloadRowsAtIndexPaths({row(0)}, TableViewRowAnimation::Right);
    EXPECT_EQ(table->lastUpdates().size(), 1u);
    EXPECT_EQ(table->lastUpdates()[0].animation, TableViewRowAnimation::Right);
}

TEST_F(TableViewTest, TapHighlightsThenSelectsAndDeselectRowClearsIt)
{
    show({20});
    const auto cell = table->cellForRowAtIndexPath(row(3));
    const Point onRowThree = TouchDriver::centerOf(*cell);

    touch.press(onRowThree);
    touch.wait(ScrollView::kContentTouchDelaySeconds * 2);
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_TRUE(rows->selections.empty());
    touch.release();
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(rows->selections, std::vector<IndexPath>{row(3)});
    EXPECT_EQ(table->indexPathForSelectedRow(), row(3));

    table->deselectRowAtIndexPath(row(3), Animated::Yes);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

    // A quick tap selects too; a drag over the rows selects nothing.
    touch.tap(onRowThree);
    EXPECT_EQ(rows->selections.size(), 2u);
    touch.fling({160, 400}, {160, 300});
    touch.wait(3);
    EXPECT_EQ(rows->selections.size(), 2u);
    for (const auto& shown : table->visibleCells()) {
        EXPECT_FALSE(shown->isHighlighted());
    }
}

TEST_F(TableViewTest, RowGeometryAndScrollingToRows)
{
    show({200});
    const double height = Screen::main().bounds().size.height;
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 0}), row(0));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 29.9}), row(0));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 30}), row(1));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 250}), row(5));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 200 * 50.0}), std::nullopt);
    EXPECT_EQ(table->rectForRowAtIndexPath(row(7)), (Rect{0, 250 + 30 + 40, 320, 50}));

    struct Case {
        TableViewScrollPosition position;
        IndexPath target;
        double expectedY;
    };
    const Case cases[] = {
        {TableViewScrollPosition::Top, row(10), 500},
        {TableViewScrollPosition::Middle, row(10), 500 + 15 - height / 2},
        {TableViewScrollPosition::Bottom, row(10), 530 - height},
        {TableViewScrollPosition::Top, row(199), 200 * 50.0 - height},
        {TableViewScrollPosition::Top, row(0), 0},
    };
    for (const Case& c : cases) {
        table->scrollToRowAtIndexPath(c.target, c.position, Animated::No);
        EXPECT_EQ(table->contentOffset().y, std::max(0.0, c.expectedY)) << c.target.description();
        EXPECT_NE(table->cellForRowAtIndexPath(c.target), nullptr);
    }
    table->scrollToRowAtIndexPath(row(100), TableViewScrollPosition::Top, Animated::Yes);
    env.fastForwardBy(1);
    EXPECT_EQ(table->contentOffset().y, 100 * 50.0);
}

TEST_F(TableViewTest, SectionHeadersFloatAtTheTopUntilTheirSectionEnds)
{
    rows->headerHeight = 20;
    show({40, 40});  // each section 20 + 40 × 50 = 2020 points high
    auto header = [&](int section) { return table->headerViewForSection(section); };
    ASSERT_NE(header(0), nullptr);
    EXPECT_EQ(header(0)->tag(), 100);
    EXPECT_EQ(header(0)->frame().origin.y, 0);
    EXPECT_EQ(table->rectForRowAtIndexPath(row(0)).origin.y, 20);

    table->setContentOffset({0, 1000});
    EXPECT_EQ(header(0)->frame().origin.y, 1000) << "floats at the top";
    table->setContentOffset({0, 2010});
    EXPECT_EQ(header(0)->frame().origin.y, 2000) << "pushed up by the end of its section";
    EXPECT_EQ(header(1)->frame().origin.y, 2020);
    table->setContentOffset({0, 3000});
    EXPECT_EQ(header(0), nullptr);
    EXPECT_EQ(header(1)->frame().origin.y, 3000);
}

// Items of one section, each with its own height, and which items the table
// measured: a row keeps its height while it moves, so the test sees whether
// the table asked again.
class Items : public TableViewDataSource, public TableViewDelegate {
public:
    struct Item {
        int id;
        double height;
    };
    std::vector<Item> items;
    std::vector<int> measured;

    int numberOfSectionsInTableView(TableView&) override { return 1; }
    int tableViewNumberOfRowsInSection(TableView&, int) override { return static_cast<int>(items.size()); }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier(Rows::kIdentifier);
        if (!cell) {
            cell = CountingCell::create(Rows::kIdentifier);
        }
        cell->textLabel()->setText(std::to_string(items[static_cast<std::size_t>(path.row())].id));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        const Item& item = items[static_cast<std::size_t>(path.row())];
        measured.push_back(item.id);
        return item.height;
    }
};

TEST_F(TableViewTest, UpdatesMeasureOnlyTheRowsInsertedOrReloadedAndKeepEveryOffsetRight)
{
    constexpr int kRows = 1000;
    auto items = std::make_shared<Items>();
    for (int id = 0; id < kRows; ++id) {
        items->items.push_back({id, 30.0 + (id % 7) * 10});
    }
    table->setDataSource(items);
    table->setDelegate(items);
    window->addSubview(table);
    window->layoutIfNeeded();
    EXPECT_EQ(items->measured.size(), static_cast<std::size_t>(kRows)) << "the first load measures every row";

    // The table's rows, offsets and cells on screen must always be those of the items as they are now.
    auto expectMatchesItems = [&](const std::string& step) {
        ASSERT_EQ(table->numberOfRowsInSection(0), static_cast<int>(items->items.size())) << step;
        double y = 0;
        std::vector<IndexPath> onScreen;
        const double top = table->contentOffset().y;
        const double bottom = top + table->bounds().size.height;
        for (std::size_t r = 0; r < items->items.size(); ++r) {
            const double height = items->items[r].height;
            const Rect expected{0, y, table->bounds().size.width, height};
            if (table->rectForRowAtIndexPath(row(static_cast<int>(r))) != expected) {
                ADD_FAILURE() << step << ": row " << r << " is not at " << y;
                return;
            }
            if (y < bottom && y + height > top) {
                onScreen.push_back(row(static_cast<int>(r)));
            }
            y += height;
        }
        EXPECT_EQ(table->contentSize().height, y) << step;
        EXPECT_EQ(table->indexPathsForVisibleRows(), onScreen) << step;
        for (const IndexPath& shown : onScreen) {
            EXPECT_EQ(table->cellForRowAtIndexPath(shown)->textLabel()->text(),
                      std::to_string(items->items[static_cast<std::size_t>(shown.row())].id))
                << step << ": " << shown.description();
        }
    };

    // The middle of the list is on screen, so every change below moves cells in view.
    table->scrollToRowAtIndexPath(row(500), TableViewScrollPosition::Top, Animated::No);
    window->layoutIfNeeded();
    expectMatchesItems("scrolled");
    const auto measuredAfter = [&](auto change) {
        items->measured.clear();
        change();
        window->layoutIfNeeded();
        return items->measured;
    };

    struct Case {
        std::string name;
        std::function<void()> change;
        std::vector<int> measured;
    };
    const Case cases[] = {
        {"insert two in the middle",
         [&] {
             items->items.insert(items->items.begin() + 502, {{2000, 95}, {2001, 12}});
             table->insertRowsAtIndexPaths({row(502), row(503)}, TableViewRowAnimation::None);
         },
         {2000, 2001}},
        {"delete three in the middle",
         [&] {
             items->items.erase(items->items.begin() + 499, items->items.begin() + 502);
             table->deleteRowsAtIndexPaths({row(499), row(500), row(501)}, TableViewRowAnimation::None);
         },
         {}},
        {"reload one whose height changed",
         [&] {
             items->items[500].height = 140;
             table->reloadRowsAtIndexPaths({row(500)}, TableViewRowAnimation::None);
         },
         {2001}},  // row 500 holds the second item inserted above
        {"insert, delete and reload in one batch",
         [&] {
             items->items[3].height = 77;
             items->items.erase(items->items.begin() + 501);
             items->items.insert(items->items.begin() + 10, {3000, 64});
             table->beginUpdates();
             table->reloadRowsAtIndexPaths({row(3)}, TableViewRowAnimation::None);
             table->deleteRowsAtIndexPaths({row(501)}, TableViewRowAnimation::None);
             table->insertRowsAtIndexPaths({row(10)}, TableViewRowAnimation::None);
             table->endUpdates();
         },
         {3, 3000}},
        {"a page added at the end",
         [&] {
             std::vector<IndexPath> added;
             for (int id = 4000; id < 4020; ++id) {
                 added.push_back(row(static_cast<int>(items->items.size())));
                 items->items.push_back({id, 50});
             }
             table->insertRowsAtIndexPaths(added, TableViewRowAnimation::None);
         },
         {4000, 4001, 4002, 4003, 4004, 4005, 4006, 4007, 4008, 4009,
          4010, 4011, 4012, 4013, 4014, 4015, 4016, 4017, 4018, 4019}},
    };
    for (const Case& c : cases) {
        auto measured = measuredAfter(c.change);
        std::sort(measured.begin(), measured.end());
        EXPECT_EQ(measured, c.measured) << c.name;
        expectMatchesItems(c.name);
    }

    items->measured.clear();
    table->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(items->measured.size(), items->items.size()) << "a full reload measures every row again";
    expectMatchesItems("reloaded");
}

TEST(TableViewLayoutTest, FindsRowsAcrossEmptySectionsAndEmptyRows)
{
    // Table header 5; section 0: header 10, rows 10, 0, 10; section 1: empty;
    // section 2: header 10, row 20, footer 5; table footer 7.
    const TableViewLayout layout(5, {{10, 0, {10, 0, 10}}, {0, 0, {}}, {10, 5, {20}}}, 7);
    EXPECT_EQ(layout.contentHeight(), 5 + 30 + 0 + 35 + 7);
    EXPECT_EQ(layout.rowTop(row(0, 2)), 5 + 30 + 10);
    EXPECT_EQ(layout.footerTop(2), 5 + 30 + 30);
    EXPECT_EQ(layout.tableFooterTop(), 70);

    struct Case {
        double top;
        double bottom;
        std::vector<IndexPath> expected;
    };
    const Case cases[] = {
        {0, 15, {}},
        {0, 16, {row(0)}},
        {20, 35, {row(0), row(2)}},
        {25, 26, {row(2)}},
        {30, 60, {row(2), row(0, 2)}},
        {65, 100, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.rowsBetween(c.top, c.bottom), c.expected) << c.top << ".." << c.bottom;
    }
    EXPECT_EQ(layout.rowAt(14.9), std::nullopt) << "a section header";
    EXPECT_EQ(layout.rowAt(25), row(2));
    EXPECT_EQ(layout.rowAt(45), row(0, 2));
    EXPECT_EQ(layout.sectionsBetween(30, 50), (std::vector<int>{0, 2}));
}

}
}
