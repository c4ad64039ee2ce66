/*
 * Checks how TaskTableView overrides row animations. Inserted rows always go in with no animation
 * and appear in place, and deleted rows always fade, whatever animation the caller asks for,
 * including changes sent through the base TableView's apply. A one-section data source, whose row
 * count the test sets before each update, keeps the table's counts consistent. Further tests cover
 * rows inserted below the visible part and empty path lists.
 */
#include "TaskHall/TaskTableView.h"

#include "Testing/UITestEnvironment.h"
#include "UI/RowChanges.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kit::IndexPath;
using kit::TableViewRowAnimation;
using Kind = kit::TableView::RowUpdate::Kind;

// One section of rows whose number the test changes before each update.
class Rows : public kit::TableViewDataSource {
public:
    // The count must already include an update's rows when the update is made, or the table's row
    // count check fails.
    int count = 3;

    int tableViewNumberOfRowsInSection(kit::TableView& /*tableView*/, int /*section*/) override { return count; }
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const IndexPath& /*indexPath*/) override
    {
        // A reused cell is returned first, and a new cell is made only when none is waiting.
        if (auto cell = tableView.dequeueReusableCellWithIdentifier("row")) {
            return cell;
        }
        return kit::TableViewCell::create("row");
    }
};

class TaskTableViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The data source is set before the table joins the window, and runUntilIdle lets the
        // first layout load the three starting rows.
        table->setDataSource(rows);
        window->addSubview(table);
        env.runUntilIdle();
    }

    static std::vector<IndexPath> paths(int from, int to)
    {
        std::vector<IndexPath> result;
        for (int row = from; row <= to; ++row) {
            result.push_back(IndexPath::indexPathForRowInSection(row, 0));
        }
        return result;
    }

    kit::UITestEnvironment env;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    // The table is 300 points high, so twenty rows do not all fit and the later rows have no
    // cells.
    std::shared_ptr<TaskTableView> table = TaskTableView::create({0, 0, 320, 300});
};

TEST_F(TaskTableViewTest, InsertedRowsShowAtOnceWhateverAnimationIsAsked)
{
    for (const auto asked : {TableViewRowAnimation::Bottom, TableViewRowAnimation::Fade, TableViewRowAnimation::Top}) {
        rows->count += 2;
        table->insertRowsAtIndexPaths(paths(1, 2), asked);

        ASSERT_EQ(table->lastUpdates().size(), 1u);
        EXPECT_EQ(table->lastUpdates()[0].kind, Kind::Insert);
        // Whatever animation was asked, the recorded insert carries None.
        EXPECT_EQ(table->lastUpdates()[0].animation, TableViewRowAnimation::None);
        const auto cell = table->cellForRowAtIndexPath(IndexPath::indexPathForRowInSection(2, 0));
        ASSERT_NE(cell, nullptr);
        // An x origin of 0 shows the new cell already sits in its place rather than sliding in
        // from a side.
        EXPECT_EQ(cell->frame().origin.x, 0);
        EXPECT_EQ(table->numberOfRowsInSection(0), rows->count);
    }
}

TEST_F(TaskTableViewTest, DeletedRowsFadeWhateverAnimationIsAsked)
{
    // Starting from six rows, the three deletions of two rows each end at zero.
    rows->count = 6;
    table->reloadData();
    for (const auto asked : {TableViewRowAnimation::None, TableViewRowAnimation::Top, TableViewRowAnimation::Automatic}) {
        rows->count -= 2;
        table->deleteRowsAtIndexPaths(paths(0, 1), asked);

        ASSERT_EQ(table->lastUpdates().size(), 1u);
        EXPECT_EQ(table->lastUpdates()[0].kind, Kind::Delete);
        EXPECT_EQ(table->lastUpdates()[0].animation, TableViewRowAnimation::Fade);
        EXPECT_EQ(table->numberOfRowsInSection(0), rows->count);
    }
}

TEST_F(TaskTableViewTest, ChangesMadeByThePlatformTablesApplyLookTheSame)
{
    rows->count = 6;
    table->reloadData();
    // The update goes through a base-class reference to show that the override also covers apply.
    kit::TableView& platformTable = *table;

    rows->count = 7;
    // Six rows, minus two deleted, plus three inserted, gives seven, which is the count set just
    // before.
    platformTable.apply({.deletions = paths(0, 1), .insertions = paths(1, 3)}, TableViewRowAnimation::Bottom);

    // The combined change is recorded as two updates, deletions first, each with the forced
    // animation.
    ASSERT_EQ(table->lastUpdates().size(), 2u);
    EXPECT_EQ(table->lastUpdates()[0].kind, Kind::Delete);
    EXPECT_EQ(table->lastUpdates()[0].animation, TableViewRowAnimation::Fade);
    EXPECT_EQ(table->lastUpdates()[1].kind, Kind::Insert);
    EXPECT_EQ(table->lastUpdates()[1].animation, TableViewRowAnimation::None);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::indexPathForRowInSection(3, 0))->frame().origin.x, 0);
    EXPECT_EQ(table->numberOfRowsInSection(0), 7);
}

TEST_F(TaskTableViewTest, RowsBelowTheVisiblePartAreInsertedWithoutCells)
{
    rows->count = 20;
    table->reloadData();
    rows->count = 22;
    // Rows 20 and 21 lie below the 300-point frame, so the count grows but no cell is made for
    // them.
    table->insertRowsAtIndexPaths(paths(20, 21), TableViewRowAnimation::Bottom);

    EXPECT_EQ(table->numberOfRowsInSection(0), 22);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::indexPathForRowInSection(21, 0)), nullptr);
}

TEST_F(TaskTableViewTest, AnEmptyListOfRowsChangesNothing)
{
    const auto before = table->visibleCells();
    table->insertRowsAtIndexPaths({}, TableViewRowAnimation::Bottom);
    table->deleteRowsAtIndexPaths({}, TableViewRowAnimation::Fade);

    // Empty path lists record no update at all and leave the visible cells untouched.
    EXPECT_TRUE(table->lastUpdates().empty());
    EXPECT_EQ(table->visibleCells(), before);
}

}
