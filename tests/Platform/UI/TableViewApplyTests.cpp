/*
 * Tests TableView::apply, which takes a RowChanges batch of deletions, insertions and reloads, or
 * a whole-table reload, and brings the shown rows in line with the data source's new names. Names
 * builds cells from its vector, and the fixture lays the table out over the screen so the four
 * starting rows have cells. The first test checks that a kept row keeps its cell and how the batch
 * is recorded. The second covers empty and whole-table changes and the helpers that shift and
 * merge batches.
 */
#include "Testing/UITestEnvironment.h"
#include "UI/RowChanges.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

// A list of named rows, as a list model holds them.
class Names : public TableViewDataSource {
public:
    std::vector<std::string> names;

    int tableViewNumberOfRowsInSection(TableView&, int) override { return static_cast<int>(names.size()); }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        // A new cell is made on each call, so getting the same cell after apply shows the table
        // kept it instead of asking for a new one.
        auto cell = TableViewCell::create("Name");
        cell->textLabel()->setText(names[static_cast<std::size_t>(path.row())]);
        return cell;
    }
};

IndexPath row(int row)
{
    return IndexPath::indexPathForRowInSection(row, 0);
}

class TableViewApplyTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    std::shared_ptr<TableView> table = TableView::create(Screen::main().bounds());
    std::shared_ptr<Names> names = std::make_shared<Names>();

    void SetUp() override
    {
        names->names = {"a", "b", "c", "d"};
        table->setDataSource(names);
        window->addSubview(table);
        // Layout comes first so that cellForRowAtIndexPath finds cells for the visible rows.
        window->layoutIfNeeded();
    }

    std::vector<std::string> shownTexts()
    {
        std::vector<std::string> texts;
        for (int index = 0; index < table->numberOfRowsInSection(0); ++index) {
            const auto cell = table->cellForRowAtIndexPath(row(index));
            // "?" marks a row without a cell, so such a row shows up in the comparison.
            texts.push_back(cell ? cell->textLabel()->text() : "?");
        }
        return texts;
    }
};

TEST_F(TableViewApplyTest, MakesAModelsChangesInOneBatch)
{
    const auto keptCell = table->cellForRowAtIndexPath(row(2));
    // The names go from a b c d to new a c D e. Old row 1 (b) is deleted, new rows 0 and 4 are
    // inserted, and old row 3 (d) is reloaded as D. c stays at index 2 because one row left above
    // it and one was added.
    names->names = {"new", "a", "c", "D", "e"};
    table->apply({.reloadsTable = false,
                  .deletions = {row(1)},
                  .insertions = {row(0), row(4)},
                  .reloads = {row(3)}},
                 TableViewRowAnimation::Fade);

    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"new", "a", "c", "D", "e"}));
    EXPECT_EQ(table->cellForRowAtIndexPath(row(2)), keptCell) << "a row kept keeps its cell";
    ASSERT_EQ(table->lastUpdates().size(), 3u);
    // Updates are recorded as deletes, then reloads, then inserts.
    EXPECT_EQ(table->lastUpdates()[0].kind, TableView::RowUpdate::Kind::Delete);
    EXPECT_EQ(table->lastUpdates()[1].kind, TableView::RowUpdate::Kind::Reload);
    EXPECT_EQ(table->lastUpdates()[2].kind, TableView::RowUpdate::Kind::Insert);
    EXPECT_EQ(table->lastUpdates()[2].animation, TableViewRowAnimation::Fade);
}

TEST_F(TableViewApplyTest, AReloadReloadsEverythingAndNoChangeTouchesNothing)
{
    const auto firstCell = table->cellForRowAtIndexPath(row(0));
    // An empty batch changes nothing, and the first cell is the same object afterwards.
    table->apply({});
    EXPECT_EQ(table->cellForRowAtIndexPath(row(0)), firstCell);

    names->names = {"x"};
    table->apply(RowChanges::reload());
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"x"}));

    // shiftedBy(1) moves each row down by one, so row 0 becomes row 1.
    const RowChanges underAHeaderRow = RowChanges{.insertions = {row(0)}}.shiftedBy(1);
    EXPECT_EQ(underAHeaderRow.insertions, (std::vector{row(1)}));
    RowChanges both = underAHeaderRow;
    // add merges another batch's reloads into this one.
    both.add({.reloads = {row(0)}});
    EXPECT_EQ(both.reloads, (std::vector{row(0)}));
    EXPECT_FALSE(both.isEmpty());
}

}
}
