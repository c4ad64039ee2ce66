/*
 * Tests a table view that loads cells only for rows in view, reuses cells that scroll off, applies
 * row inserts, deletes and reloads alone or in batches, selects rows by touch, floats section
 * headers and measures only new or reloaded rows; it then tests the layout that holds row offsets.
 * The TableViewTest fixture makes the environment, a touch driver, a key window and a screen-sized
 * table. Its show() wires the Rows source and delegate and lays out once, so tests that need rows
 * call it first. Rows and Items record what the table asked, and the layout tests compare a layout
 * changed in place with one built afresh.
 */
#include "UI/TableView.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/TableViewLayout.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace kit {
namespace {

// A cell that counts how often it was made ready for another row.
class CountingCell : public TableViewCell {
public:
    // Builds the cell with make_shared, passing a default Token to the constructor inherited
    // below.
    static std::shared_ptr<CountingCell> create(std::string identifier)
    {
        return std::make_shared<CountingCell>(Token{}, std::move(identifier));
    }
    using TableViewCell::TableViewCell;

    // The reuse test expects exactly one call after the cell moves from row 0 to a row that
    // scrolled on.
    int reuses = 0;
    void prepareForReuse() override { ++reuses; }
};

// Rows of varied heights (30 to 70 points, repeating every five rows),
// counted per section, and a log of what the table asked.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Every cell from Rows and Items uses this identifier, so all rows share one reuse pool.
    static constexpr const char* kIdentifier = "Row";

    // Indexed by section; tests edit it along with the row changes they announce to the table.
    std::vector<int> counts;
    std::vector<std::string> log;
    // Off during show(), so the first load is not logged; tests turn it on just before the calls
    // they inspect.
    bool logging = false;
    // Counts every cell asked for, while cellsMade counts only those made because the pool gave
    // nothing.
    int cellRequests = 0;
    int cellsMade = 0;
    std::vector<IndexPath> selections;
    // Holds what the pool gave for the latest request, nullptr when it had nothing, so a test can
    // see which cell was reused.
    std::shared_ptr<TableViewCell> lastDequeued;
    // Zero leaves sections with no header band; the floating-header test sets 20.
    double headerHeight = 0;

    // Cycles 30, 40, 50, 60, 70 for rows 0 to 4 and repeats, so every five rows take 250 points;
    // row 7 gives 30 + 2 × 10 = 50.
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
        // Labels the cell with its path, such as "0.1" for row 1 of section 0, so tests can tell
        // which row a reused cell now shows.
        cell->textLabel()->setText(path.description());
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& path) override { return heightOf(path.row()); }
    double tableViewHeightForHeaderInSection(TableView&, int) override { return headerHeight; }
    std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int section) override
    {
        auto header = View::create();
        // Tag 100 plus the section lets the header test tell which section a header belongs to.
        header->setTag(100 + section);
        return header;
    }
    // Records each selection the delegate hears of, in order.
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selections.push_back(path); }

private:
    void note(std::string what)
    {
        if (logging) {
            log.push_back(std::move(what));
        }
    }
};

// Shorthand for a path in section 0 unless a section is given.
IndexPath row(int row, int section = 0)
{
    return IndexPath::indexPathForRowInSection(row, section);
}

class TableViewTest : public ::testing::Test {
protected:
    // Declared before the window because members start in declaration order and the window is made
    // from this environment.
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    // Sized to the screen's bounds, so the visible rows are those within one screen height below
    // the offset.
    std::shared_ptr<TableView> table = TableView::create(Screen::main().bounds());
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();

    // The layout pass at the end makes the table load the rows in view, so a test can inspect
    // cells straight after show().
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
        // A row on [y, y + height) shows when it starts before bottom and ends after top, and the
        // loop stops at the first row starting at or below bottom. With top 0 and bottom 100 that
        // gives rows 0 (0 to 30), 1 (30 to 70) and 2 (70 to 120). It counts from y = 0, so it fits
        // only section 0 without a header.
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
    // One request per visible row, so nothing beyond the first screen was asked for.
    EXPECT_EQ(rows->cellRequests, static_cast<int>(firstScreen.size()));
    // Ten thousand is a multiple of five, so the rows sum to 50 × 10000 = 500000 points.
    EXPECT_EQ(table->contentSize().height, 50.0 * kRows);

    // 250000 is the top of row 5000, halfway down and far past the first screen.
    table->setContentOffset({0, 250000});
    window->layoutIfNeeded();
    const auto farDown = rowsShowingBetween(250000, 250000 + height, kRows);
    EXPECT_EQ(table->indexPathsForVisibleRows(), farDown);
    // Only the newly shown rows were asked for, since none of the first screen's rows are still in
    // view.
    EXPECT_EQ(rows->cellRequests, static_cast<int>(firstScreen.size() + farDown.size()));

    // Flinging through the list makes no more cells than fit on a screen.
    for (int fling = 0; fling < 5; ++fling) {
        // Dragging the finger up from y 500 to y 100 scrolls the content down; each wait comes
        // before the next fling.
        touch.fling({160, 500}, {160, 100});
        touch.wait(4);
    }
    // Five flings must carry the offset more than 5000 points further.
    EXPECT_GT(table->contentOffset().y, 250000 + 5000);
    // While flinging, cells come from the pool, so at most two more than the first screen's count
    // may be made.
    EXPECT_LE(rows->cellsMade, static_cast<int>(firstScreen.size()) + 2);
    EXPECT_EQ(table->cellForRowAtIndexPath(row(0)), nullptr) << "row 0 is far off screen";
}

TEST_F(TableViewTest, ReuseGivesNothingFromAnEmptyPoolAndTheCellThatScrolledOff)
{
    // With no data source and no row shown yet, the pool is empty.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier(Rows::kIdentifier), nullptr);
    show({100});
    // On the first load every dequeue finds the pool empty.
    EXPECT_EQ(rows->lastDequeued, nullptr);
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier(Rows::kIdentifier), nullptr) << "all cells are in use";

    const auto firstCell = table->cellForRowAtIndexPath(row(0));
    ASSERT_NE(firstCell, nullptr);
    // Row 0 is 30 points high: scrolling 31 points takes it off screen.
    table->setContentOffset({0, 31});
    window->layoutIfNeeded();

    // Row 0 left the screen, so the table holds no cell for it.
    EXPECT_EQ(table->cellForRowAtIndexPath(row(0)), nullptr);
    EXPECT_EQ(rows->lastDequeued, firstCell) << "the next row that came on took the cell that went off";
    // prepareForReuse ran exactly once for that move.
    EXPECT_EQ(std::static_pointer_cast<CountingCell>(firstCell)->reuses, 1);
    const auto visible = table->indexPathsForVisibleRows();
    // The reused cell now sits at the last visible row and shows that row's label, set anew by the
    // data source.
    EXPECT_EQ(table->cellForRowAtIndexPath(visible.back()), firstCell);
    EXPECT_EQ(firstCell->textLabel()->text(), visible.back().description());
}

TEST_F(TableViewTest, AsksForSectionsBeforeRowsAtReloadAndAfterEveryBatch)
{
    show({3, 2});
    rows->logging = true;

    // A reload asks for the section count first, then each section's row count in section order.
    table->reloadData();
    window->layoutIfNeeded();
    ASSERT_GE(rows->log.size(), 3u);
    EXPECT_EQ(rows->log[0], "sections");
    EXPECT_EQ(rows->log[1], "rows(0)");
    EXPECT_EQ(rows->log[2], "rows(1)");

    rows->log.clear();
    // A lone insert is a batch of its own and the table recounts at once, so the count must change
    // before the call.
    rows->counts[1] = 3;
    table->insertRowsAtIndexPaths({row(2, 1)}, TableViewRowAnimation::Fade);
    ASSERT_GE(rows->log.size(), 3u);
    // Cell requests may follow the counts, so only the first three entries are compared.
    const std::vector<std::string> asked(rows->log.begin(), rows->log.begin() + 3);
    EXPECT_EQ(asked, (std::vector<std::string>{"sections", "rows(0)", "rows(1)"}));
}

TEST_F(TableViewTest, BatchWhoseCountsDisagreeIsCaughtAndTheTableReloads)
{
    show({5});
    table->beginUpdates();
    table->insertRowsAtIndexPaths({row(0), row(1)}, TableViewRowAnimation::Top);
    // The count changes after the insert call but before endUpdates, where the counts are checked:
    // 5 + 2 is 7, not 6.
    rows->counts[0] = 6;  // one row added, two announced
#ifndef NDEBUG
    EXPECT_THROW(table->endUpdates(), std::logic_error);
#else
    EXPECT_NO_THROW(table->endUpdates());
#endif
    // Either way the table shows all six rows, 30 + 40 + 50 + 60 + 70 + 30 = 280 points, which the
    // test expects to fit one screen.
    EXPECT_EQ(table->numberOfRowsInSection(0), 6);
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 6u);

    // Announcing a row the data source does not have is caught the same way.
    rows->counts[0] = 6;
#ifndef NDEBUG
    // Row 9 is past the six rows there are, so this delete is caught like a count mismatch.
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

    // One insert and one delete leave four rows.
    rows->counts[0] = 4 + 1 - 1;
    table->beginUpdates();
    // The insert names its row in the new order and the delete in the old: old rows 0, 1, 2, 3
    // lose old row 2 and gain a new row at 1, giving 0, new, 1, 3.
    table->insertRowsAtIndexPaths({row(1)}, TableViewRowAnimation::Fade);
    table->deleteRowsAtIndexPaths({row(2)}, TableViewRowAnimation::Left);
    table->endUpdates();

    const auto inserted = table->cellForRowAtIndexPath(row(1));
    ASSERT_NE(inserted, nullptr);
    // The inserted row has its cell as soon as endUpdates returns, labelled with its new path.
    EXPECT_EQ(inserted->textLabel()->text(), "0.1");
    EXPECT_EQ(table->cellForRowAtIndexPath(row(2)), oldSecond) << "old row 1 moved down one";
    EXPECT_NE(table->cellForRowAtIndexPath(row(3)), oldThird) << "old row 2 was deleted";
    // Heights follow the new row numbers: rows 0 and 1 take 30 and 40, so row 2 starts at 70.
    EXPECT_EQ(table->cellForRowAtIndexPath(row(2))->frame().origin.y, 30 + 40);

    // lastUpdates lists the batch's calls in the order they were made, each with its own
    // animation.
    ASSERT_EQ(table->lastUpdates().size(), 2u);
    EXPECT_EQ(table->lastUpdates()[0].kind, TableView::RowUpdate::Kind::Insert);
    EXPECT_EQ(table->lastUpdates()[0].animation, TableViewRowAnimation::Fade);
    EXPECT_EQ(table->lastUpdates()[1].kind, TableView::RowUpdate::Kind::Delete);
    EXPECT_EQ(table->lastUpdates()[1].animation, TableViewRowAnimation::Left);
    // The inserted row fades in.
    EXPECT_LT(inserted->presentation(env.now()).alpha, 0.5);
    // Once the row animation's length has passed, the fade ends at full opacity.
    env.fastForwardBy(TableView::kRowAnimationSeconds);
    EXPECT_EQ(inserted->presentation(env.now()).alpha, 1);

    rows->counts[0] = 4;
    // A lone reload replaces the recorded updates with its single entry.
    table->reloadRowsAtIndexPaths({row(0)}, TableViewRowAnimation::Right);
    EXPECT_EQ(table->lastUpdates().size(), 1u);
    EXPECT_EQ(table->lastUpdates()[0].animation, TableViewRowAnimation::Right);
}

TEST_F(TableViewTest, TapHighlightsThenSelectsAndDeselectRowClearsIt)
{
    show({20});
    const auto cell = table->cellForRowAtIndexPath(row(3));
    const Point onRowThree = TouchDriver::centerOf(*cell);

    // Holding for twice the scroll view's touch delay lets the press reach the cell, which is
    // highlighted but not yet selected.
    touch.press(onRowThree);
    touch.wait(ScrollView::kContentTouchDelaySeconds * 2);
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_TRUE(rows->selections.empty());
    // Releasing swaps the highlight for selection and tells the delegate once.
    touch.release();
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(rows->selections, std::vector<IndexPath>{row(3)});
    EXPECT_EQ(table->indexPathForSelectedRow(), row(3));

    // Deselecting clears both the cell's selection and the table's selected row.
    table->deselectRowAtIndexPath(row(3), Animated::Yes);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

    // A quick tap selects too; a drag over the rows selects nothing.
    touch.tap(onRowThree);
    // The tap selects row 3 again, since it was deselected above.
    EXPECT_EQ(rows->selections.size(), 2u);
    // A 100-point drag counts as a scroll, so it leaves no selection and no highlight.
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
    // Rows span [top, bottom): 29.9 is still row 0 and 30 starts row 1.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 0}), row(0));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 29.9}), row(0));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 30}), row(1));
    // Rows 0 to 4 take 250 points, so 250 is the top of row 5; 10000 is the end of all 200 rows
    // and hits none.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 250}), row(5));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 200 * 50.0}), std::nullopt);
    // Row 7 starts at 250 + 30 + 40 = 320 and, at 30 + 2 × 10, is 50 high, spanning the table's
    // full width.
    EXPECT_EQ(table->rectForRowAtIndexPath(row(7)), (Rect{0, 250 + 30 + 40, 320, 50}));

    struct Case {
        TableViewScrollPosition position;
        IndexPath target;
        double expectedY;
    };
    // Row 10 starts at 500, two full cycles of 250, and is 30 high. Middle centres it at 515,
    // Bottom puts its end at 530 on the screen's bottom edge, and row 199 cannot reach the top, so
    // the offset stops at the content's end minus one screen.
    const Case cases[] = {
        {TableViewScrollPosition::Top, row(10), 500},
        {TableViewScrollPosition::Middle, row(10), 500 + 15 - height / 2},
        {TableViewScrollPosition::Bottom, row(10), 530 - height},
        {TableViewScrollPosition::Top, row(199), 200 * 50.0 - height},
        {TableViewScrollPosition::Top, row(0), 0},
    };
    for (const Case& c : cases) {
        table->scrollToRowAtIndexPath(c.target, c.position, Animated::No);
        // Offsets below zero are clamped, so a target near the start stops at 0.
        EXPECT_EQ(table->contentOffset().y, std::max(0.0, c.expectedY)) << c.target.description();
        // Scrolling to a row lays it out at once, so it has a cell.
        EXPECT_NE(table->cellForRowAtIndexPath(c.target), nullptr);
    }
    table->scrollToRowAtIndexPath(row(100), TableViewScrollPosition::Top, Animated::Yes);
    // The test takes one second to outlast the scroll animation.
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
    // Unscrolled, header 0 sits at the top of its section and row 0 starts below its 20 points.
    EXPECT_EQ(header(0)->frame().origin.y, 0);
    EXPECT_EQ(table->rectForRowAtIndexPath(row(0)).origin.y, 20);

    table->setContentOffset({0, 1000});
    EXPECT_EQ(header(0)->frame().origin.y, 1000) << "floats at the top";
    // At 2010 the 20-point header would end at 2030, past its section's end at 2020, so it is
    // pushed up to 2000, while header 1 stays at its own top, 2020.
    table->setContentOffset({0, 2010});
    EXPECT_EQ(header(0)->frame().origin.y, 2000) << "pushed up by the end of its section";
    EXPECT_EQ(header(1)->frame().origin.y, 2020);
    table->setContentOffset({0, 3000});
    // At 3000 section 0, which ends at 2020, is out of view and has no header view; header 1
    // floats at the top.
    EXPECT_EQ(header(0), nullptr);
    EXPECT_EQ(header(1)->frame().origin.y, 3000);
}

// Items in sections, each with its own height, under section headers and
// footers of their own heights, and which items the table measured: a row
// keeps its height while it moves, so the test sees whether the table asked
// again.
class Items : public TableViewDataSource, public TableViewDelegate {
public:
    // The id is what a cell shows and what measured records; the height is what the table is given
    // for the row.
    struct Item {
        int id;
        double height;
    };
    struct Section {
        double headerHeight;
        double footerHeight;
        std::vector<Item> items;
    };
    std::vector<Section> sections;
    // Ids in the order the table asked for their heights; the test clears it before each change.
    std::vector<int> measured;

    std::vector<Item>& items(int section) { return sections[static_cast<std::size_t>(section)].items; }
    const Item& item(const IndexPath& path) const
    {
        return sections[static_cast<std::size_t>(path.section())].items[static_cast<std::size_t>(path.row())];
    }

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
    int tableViewNumberOfRowsInSection(TableView&, int section) override
    {
        return static_cast<int>(items(section).size());
    }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier(Rows::kIdentifier);
        if (!cell) {
            cell = CountingCell::create(Rows::kIdentifier);
        }
        cell->textLabel()->setText(std::to_string(item(path).id));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        // Every height request is logged by id, which is how the test sees which rows the table
        // measured.
        measured.push_back(item(path).id);
        return item(path).height;
    }
    double tableViewHeightForHeaderInSection(TableView&, int section) override
    {
        return sections[static_cast<std::size_t>(section)].headerHeight;
    }
    double tableViewHeightForFooterInSection(TableView&, int section) override
    {
        return sections[static_cast<std::size_t>(section)].footerHeight;
    }
};

TEST_F(TableViewTest, UpdatesMeasureOnlyTheRowsInsertedOrReloadedAndKeepEveryOffsetRight)
{
    // A long list in the middle section, between two short ones.
    constexpr int kRows = 1000;
    auto items = std::make_shared<Items>();
    // Section 0 has header 20 and no footer, section 1 no header and footer 10, section 2 header
    // 15 and footer 5.
    items->sections = {{20, 0, {}}, {0, 10, {}}, {15, 5, {}}};
    for (int id = 0; id < kRows; ++id) {
        // Heights cycle from 30 to 90 every seven ids.
        items->items(1).push_back({id, 30.0 + (id % 7) * 10});
    }
    // Ids 5000 to 5029 in section 0 and 5100 to 5129 in section 2 stay apart from the middle
    // section's ids.
    for (int id = 5000; id < 5030; ++id) {
        items->items(0).push_back({id, 44});
        items->items(2).push_back({id + 100, 55.5});
    }
    const auto rowCount = [&] {
        std::size_t count = 0;
        for (const auto& section : items->sections) {
            count += section.items.size();
        }
        return count;
    };
    table->setDataSource(items);
    table->setDelegate(items);
    window->addSubview(table);
    window->layoutIfNeeded();
    EXPECT_EQ(items->measured.size(), rowCount()) << "the first load measures every row";

    // The table's rows, offsets and cells on screen must always be those of the items as they are now.
    auto expectMatchesItems = [&](const std::string& step) {
        // Rebuilds every row's rect by adding header, row and footer heights in order. It stops at
        // the first misplaced row, so one shift does not report thousands of failures.
        double y = 0;
        std::vector<IndexPath> onScreen;
        const double top = table->contentOffset().y;
        const double bottom = top + table->bounds().size.height;
        for (int s = 0; s < static_cast<int>(items->sections.size()); ++s) {
            // A count mismatch ends the check before rows are indexed.
            ASSERT_EQ(table->numberOfRowsInSection(s), static_cast<int>(items->items(s).size())) << step;
            y += items->sections[static_cast<std::size_t>(s)].headerHeight;
            for (int r = 0; r < static_cast<int>(items->items(s).size()); ++r) {
                const double height = items->item(row(r, s)).height;
                const Rect expected{0, y, table->bounds().size.width, height};
                if (table->rectForRowAtIndexPath(row(r, s)) != expected) {
                    ADD_FAILURE() << step << ": row " << row(r, s).description() << " is not at " << y;
                    return;
                }
                // Same overlap rule as for the table: the row starts above the bottom and ends
                // below the top.
                if (y < bottom && y + height > top) {
                    onScreen.push_back(row(r, s));
                }
                y += height;
            }
            y += items->sections[static_cast<std::size_t>(s)].footerHeight;
        }
        EXPECT_EQ(table->contentSize().height, y) << step;
        EXPECT_EQ(table->indexPathsForVisibleRows(), onScreen) << step;
        for (const IndexPath& shown : onScreen) {
            EXPECT_EQ(table->cellForRowAtIndexPath(shown)->textLabel()->text(), std::to_string(items->item(shown).id))
                << step << ": " << shown.description();
        }
    };

    // The middle of the list is on screen, so every change below moves cells in view.
    table->scrollToRowAtIndexPath(row(500, 1), TableViewScrollPosition::Top, Animated::No);
    // Row 500 of section 1 is at the top, so the cases below change rows in view.
    window->layoutIfNeeded();
    expectMatchesItems("scrolled");
    // Clears the log, applies one change and lays out, returning the ids measured on the way.
    const auto measuredAfter = [&](auto change) {
        items->measured.clear();
        change();
        window->layoutIfNeeded();
        return items->measured;
    };
    // A page of rows added at the end of a section, as a list takes in its next page.
    const auto addPage = [&](int section, int firstId, int rows) {
        std::vector<IndexPath> added;
        for (int id = firstId; id < firstId + rows; ++id) {
            // The new row's index is the section's size before the push; heights run 50 to 52 by
            // id modulo 3.
            added.push_back(row(static_cast<int>(items->items(section).size()), section));
            items->items(section).push_back({id, 50.0 + id % 3});
        }
        return added;
    };
    // Ids first to first + count - 1, to compare with what a page measured.
    const auto ids = [](int first, int count) {
        std::vector<int> range(static_cast<std::size_t>(count));
        std::iota(range.begin(), range.end(), first);
        return range;
    };

    struct Case {
        std::string name;
        std::function<void()> change;
        std::vector<int> measured;
    };
    const Case cases[] = {
        {"insert two in the middle",
         [&] {
             // Items and table change together: rows 502 and 503 are new, so only their two ids
             // are measured.
             items->items(1).insert(items->items(1).begin() + 502, {{2000, 95}, {2001, 12}});
             table->insertRowsAtIndexPaths({row(502, 1), row(503, 1)}, TableViewRowAnimation::None);
         },
         {2000, 2001}},
        {"delete three in the middle",
         [&] {
             items->items(1).erase(items->items(1).begin() + 499, items->items(1).begin() + 502);
             // After the insert above, rows 499 to 501 hold ids 499, 500 and 501; deleting them
             // measures nothing and leaves id 2001 at row 500.
             table->deleteRowsAtIndexPaths({row(499, 1), row(500, 1), row(501, 1)}, TableViewRowAnimation::None);
         },
         {}},
        {"reload one whose height changed",
         [&] {
             items->items(1)[500].height = 140;
             // Only the reloaded row is measured, and every row below it moves by its new height.
             table->reloadRowsAtIndexPaths({row(500, 1)}, TableViewRowAnimation::None);
         },
         {2001}},  // row 500 holds the second item inserted above
        {"insert, delete and reload in one batch",
         [&] {
             // The items change in one order and the table hears of the changes in another; the
             // insert at 10 names its place in the new list.
             items->items(1)[3].height = 77;
             items->items(1).erase(items->items(1).begin() + 501);
             items->items(1).insert(items->items(1).begin() + 10, {3000, 64});
             table->beginUpdates();
             table->reloadRowsAtIndexPaths({row(3, 1)}, TableViewRowAnimation::None);
             table->deleteRowsAtIndexPaths({row(501, 1)}, TableViewRowAnimation::None);
             table->insertRowsAtIndexPaths({row(10, 1)}, TableViewRowAnimation::None);
             table->endUpdates();
         },
         {3, 3000}},
        {"a page added at the end of the middle section",
         [&] { table->insertRowsAtIndexPaths(addPage(1, 4000, 20), TableViewRowAnimation::None); }, ids(4000, 20)},
        {"a page added at the end of the last section",
         [&] { table->insertRowsAtIndexPaths(addPage(2, 4100, 20), TableViewRowAnimation::None); }, ids(4100, 20)},
        {"a page added at the end of the first section, which is off screen",
         [&] { table->insertRowsAtIndexPaths(addPage(0, 4200, 20), TableViewRowAnimation::None); }, ids(4200, 20)},
        {"a page added in two calls of one batch, the later rows first",
         [&] {
             // Both calls name new row numbers; the later half comes first, and still only the
             // twenty new rows are measured.
             const auto added = addPage(1, 4300, 20);
             table->beginUpdates();
             table->insertRowsAtIndexPaths({added.begin() + 10, added.end()}, TableViewRowAnimation::None);
             table->insertRowsAtIndexPaths({added.begin(), added.begin() + 10}, TableViewRowAnimation::None);
             table->endUpdates();
         },
         ids(4300, 20)},
        {"a page added to one section while rows of the others go and change",
         [&] {
             // Section 0 loses its second row, section 2's first row (id 5100) grows to 81, and
             // section 1 gains a page, all in one batch.
             items->items(0).erase(items->items(0).begin() + 1);
             items->items(2)[0].height = 81;
             table->beginUpdates();
             table->deleteRowsAtIndexPaths({row(1, 0)}, TableViewRowAnimation::None);
             table->reloadRowsAtIndexPaths({row(0, 2)}, TableViewRowAnimation::None);
             table->insertRowsAtIndexPaths(addPage(1, 4400, 20), TableViewRowAnimation::None);
             table->endUpdates();
         },
         [&] {
             // Ids 4400 to 4419 sort before 5100, so appending it keeps the list sorted for the
             // comparison.
             auto expected = ids(4400, 20);
             expected.push_back(5100);
             return expected;
         }()},
        {"rows added at the end with the last row before them reloaded",
         [&] {
             // The last row of section 1 is id 4419, the end of the page added in the case before.
             const int last = static_cast<int>(items->items(1).size()) - 1;
             items->items(1)[static_cast<std::size_t>(last)].height = 33;
             table->beginUpdates();
             table->reloadRowsAtIndexPaths({row(last, 1)}, TableViewRowAnimation::None);
             table->insertRowsAtIndexPaths(addPage(1, 4500, 2), TableViewRowAnimation::None);
             table->endUpdates();
         },
         {4419, 4500, 4501}},
        {"a section's header grows while a page comes",
         [&] {
             // No call tells the table of the new header height, yet the check after expects every
             // row in and below section 1 shifted by the 5 extra points.
             items->sections[1].headerHeight = 25;
             table->insertRowsAtIndexPaths(addPage(1, 4600, 20), TableViewRowAnimation::None);
         },
         ids(4600, 20)},
    };
    for (const Case& c : cases) {
        // Sorted, because the order in which the table measures is not what is checked.
        auto measured = measuredAfter(c.change);
        std::sort(measured.begin(), measured.end());
        EXPECT_EQ(measured, c.measured) << c.name;
        expectMatchesItems(c.name);
    }

    // Brings the pages added at the end of section 1 into view, so their cells are checked too.
    table->scrollToRowAtIndexPath(row(static_cast<int>(items->items(1).size()) - 1, 1), TableViewScrollPosition::Top,
                                  Animated::No);
    window->layoutIfNeeded();
    expectMatchesItems("scrolled to the pages added");

    items->measured.clear();
    table->reloadData();
    window->layoutIfNeeded();
    // A full reload measures every row again, not only new ones.
    EXPECT_EQ(items->measured.size(), rowCount()) << "a full reload measures every row again";
    expectMatchesItems("reloaded");
}

TEST(TableViewLayoutTest, FindsRowsAcrossEmptySectionsAndEmptyRows)
{
    // Table header 5; section 0: header 10, rows 10, 0, 10; section 1: empty;
    // section 2: header 10, row 20, footer 5; table footer 7.
    const TableViewLayout layout(5, {{10, 0, {10, 0, 10}}, {0, 0, {}}, {10, 5, {20}}}, 7);
    // 5 + (10 + 20) + 0 + (10 + 20 + 5) + 7 = 77.
    EXPECT_EQ(layout.contentHeight(), 5 + 30 + 0 + 35 + 7);
    // Section 2 starts at 5 + 30 + 0 = 35 and its row at 45, below its 10-point header.
    EXPECT_EQ(layout.rowTop(row(0, 2)), 5 + 30 + 10);
    // Section 2's footer starts after its 20-point row, at 65, and the table footer after that
    // 5-point footer, at 70.
    EXPECT_EQ(layout.footerTop(2), 5 + 30 + 30);
    EXPECT_EQ(layout.tableFooterTop(), 70);

    struct Case {
        double top;
        double bottom;
        std::vector<IndexPath> expected;
    };
    // Row 0 spans 15 to 25, the zero-height row 1 sits at 25, row 2 spans 25 to 35 and row 0 of
    // section 2 spans 45 to 65. Ranges are half-open, so 0 to 15 ends where row 0 starts, 25 to 26
    // misses row 0, and row 1 is never listed.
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
    // 14.9 falls in section 0's header at 5 to 15, and 25 finds row 2, since the zero-height row 1
    // covers nothing.
    EXPECT_EQ(layout.rowAt(14.9), std::nullopt) << "a section header";
    EXPECT_EQ(layout.rowAt(25), row(2));
    EXPECT_EQ(layout.rowAt(45), row(0, 2));
    // Section 1 takes no height and is not listed, though 35 lies in the range.
    EXPECT_EQ(layout.sectionsBetween(30, 50), (std::vector<int>{0, 2}));
}

// Everything a layout answers, compared with a layout built afresh from the
// same heights: a changed layout must hold exactly what the fresh one holds.
void expectSameLayout(const TableViewLayout& changed, const TableViewLayout& fresh, const std::string& step)
{
    // Counts are asserted before indexing, so a mismatch stops the comparison.
    ASSERT_EQ(changed.numberOfSections(), fresh.numberOfSections()) << step;
    EXPECT_EQ(changed.contentHeight(), fresh.contentHeight()) << step;
    EXPECT_EQ(changed.tableFooterTop(), fresh.tableFooterTop()) << step;
    for (int section = 0; section < fresh.numberOfSections(); ++section) {
        EXPECT_EQ(changed.sectionTop(section), fresh.sectionTop(section)) << step << ", section " << section;
        EXPECT_EQ(changed.footerTop(section), fresh.footerTop(section)) << step << ", section " << section;
        ASSERT_EQ(changed.numberOfRows(section), fresh.numberOfRows(section)) << step << ", section " << section;
        for (int r = 0; r < fresh.numberOfRows(section); ++r) {
            const IndexPath path = row(r, section);
            ASSERT_EQ(changed.rowTop(path), fresh.rowTop(path)) << step << ", row " << path.description();
            ASSERT_EQ(changed.rowHeight(path), fresh.rowHeight(path)) << step << ", row " << path.description();
        }
    }
    // Samples from above the content to past its end every 7.5 points, each with a 60-point
    // window.
    for (double y = -10; y < fresh.contentHeight() + 20; y += 7.5) {
        EXPECT_EQ(changed.rowAt(y), fresh.rowAt(y)) << step << " at " << y;
        EXPECT_EQ(changed.rowsBetween(y, y + 60), fresh.rowsBetween(y, y + 60)) << step << " at " << y;
        EXPECT_EQ(changed.sectionsBetween(y, y + 60), fresh.sectionsBetween(y, y + 60)) << step << " at " << y;
    }
}

TEST(TableViewLayoutTest, ChangedSectionByChangedSectionItHoldsWhatALayoutBuiltAfreshHolds)
{
    // Heights with fractions, so a sum taken in another order would show.
    double tableHeader = 12.5;
    double tableFooter = 7.25;
    std::vector<TableViewLayout::Section> sections = {
        {10.5, 3, {30.1, 0, 44.7, 12.3}},
        {0, 0, {}},
        {8, 4.5, {21.9, 33.3}},
    };
    TableViewLayout layout(tableHeader, sections, tableFooter);
    expectSameLayout(layout, TableViewLayout(tableHeader, sections, tableFooter), "built");

    // Heights rise by 1.7 per row from first.
    const auto page = [](int rows, double first) {
        std::vector<double> heights;
        for (int r = 0; r < rows; ++r) {
            heights.push_back(first + r * 1.7);
        }
        return heights;
    };
    // Each change goes to both the height list and the layout, and the fresh layout built from the
    // list is the reference.
    const auto append = [&](int section, const std::vector<double>& heights) {
        auto& rows = sections[static_cast<std::size_t>(section)].rowHeights;
        rows.insert(rows.end(), heights.begin(), heights.end());
        layout.appendRows(section, heights);
    };
    const auto replace = [&](int section, const std::vector<double>& heights) {
        sections[static_cast<std::size_t>(section)].rowHeights = heights;
        layout.replaceRows(section, heights);
    };
    struct Case {
        std::string name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a page appended to the last section", [&] { append(2, page(20, 40.3)); }},
        {"a page appended to the first section", [&] { append(0, page(20, 18.9)); }},
        {"rows appended to the empty section", [&] { append(1, page(3, 50.05)); }},
        {"nothing appended", [&] { append(2, {}); }},
        {"a row inserted in the middle of the first section",
         [&] {
             // Inserts, deletes and reloads all go through replaceRows with the section's whole
             // new list of heights.
             auto rows = sections[0].rowHeights;
             rows.insert(rows.begin() + 2, 99.9);
             replace(0, rows);
         }},
        {"rows deleted from the last section",
         [&] {
             auto rows = sections[2].rowHeights;
             // By now section 2 holds its two rows plus the 20 appended first, so rows 1 to 3
             // exist.
             rows.erase(rows.begin() + 1, rows.begin() + 4);
             replace(2, rows);
         }},
        {"a row reloaded with another height",
         [&] {
             auto rows = sections[1].rowHeights;
             // Section 1 holds the three rows appended earlier, so index 1 exists.
             rows[1] = 0.35;
             replace(1, rows);
         }},
        {"a section emptied", [&] { replace(1, {}); }},
        {"a negative height counts as none", [&] { append(1, {-5, 10}); }},
        {"a section's header and footer changed",
         [&] {
             sections[1].headerHeight = 22.2;
             sections[1].footerHeight = 6.6;
             layout.setSectionHeaderAndFooter(1, 22.2, 6.6);
         }},
        {"the table's header and footer changed",
         [&] {
             tableHeader = 0;
             tableFooter = 40.4;
             layout.setTableHeaderAndFooter(tableHeader, tableFooter);
         }},
        {"a page appended after all that", [&] { append(2, page(20, 60.6)); }},
    };
    // The cases run in order on one layout, each building on the changes before it.
    for (const Case& c : cases) {
        c.change();
        expectSameLayout(layout, TableViewLayout(tableHeader, sections, tableFooter), c.name);
    }
}

}
}
