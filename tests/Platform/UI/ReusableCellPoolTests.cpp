/*
 * Checks that the reusable-cell pool treats table cells and grid cells alike. Recycling takes a
 * cell off its superview and files it under its reuse identifier; a cell without an identifier is
 * dropped; dequeue hands back the most recently recycled cell first. The tests also check that a
 * dequeued cell has its highlight, selection and alpha reset before its own prepareForReuse runs.
 * checkPool holds the shared steps, and the single test runs it once for each cell type.
 */
#include "UI/ReusableCellPool.h"

#include "Testing/UITestEnvironment.h"
#include "UI/CollectionViewCell.h"
#include "UI/TableViewCell.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace kit {
namespace {

// What a cell looked like when its own reset ran.
struct SeenAtReset {
    // The defaults are the opposite of a reset cell, so a prepareForReuse that never ran, or ran
    // before the reset, fails the checks.
    bool highlighted = true;
    bool selected = true;
    double alpha = 0;
    int resets = 0;
};

class RecordingTableCell : public TableViewCell {
public:
    static std::shared_ptr<RecordingTableCell> create(std::string identifier)
    {
        return std::make_shared<RecordingTableCell>(Token{}, std::move(identifier));
    }
    using TableViewCell::TableViewCell;

    SeenAtReset seen;
    // Records the state seen at reset, and counts the calls by adding one to the previous count.
    void prepareForReuse() override { seen = {isHighlighted(), isSelected(), alpha(), seen.resets + 1}; }
};

class RecordingGridCell : public CollectionViewCell {
public:
    static std::shared_ptr<RecordingGridCell> create(std::string identifier)
    {
        auto cell = std::make_shared<RecordingGridCell>(Token{}, Rect{});
        cell->setReuseIdentifier(std::move(identifier));
        return cell;
    }
    using CollectionViewCell::CollectionViewCell;

    SeenAtReset seen;
    // Grid cells have no selection here, so false is recorded in its place.
    void prepareForReuse() override { seen = {isHighlighted(), false, alpha(), seen.resets + 1}; }
};

// Puts a worn cell (highlighted, selected where it can be, half faded, on a
// superview) and two others into a pool and checks what comes back.
template <class Cell>
void checkPool(std::shared_ptr<Cell> worn, std::shared_ptr<Cell> newer, std::shared_ptr<Cell> unnamed)
{
    const auto list = View::create({0, 0, 320, 480});
    for (const auto& cell : {worn, newer, unnamed}) {
        list->addSubview(cell);
    }
    worn->setHighlighted(true);
    // Only table cells are made selected. if constexpr keeps setSelected out of the grid-cell
    // instantiation.
    if constexpr (std::is_base_of_v<TableViewCell, Cell>) {
        worn->setSelected(true);
    }
    worn->setAlpha(0.5);

    ReusableCellPool<Cell> pool;
    EXPECT_EQ(pool.dequeue("Row"), nullptr) << "an empty pool has nothing";
    pool.recycle(worn);
    pool.recycle(newer);
    pool.recycle(unnamed);
    EXPECT_TRUE(list->subviews().empty()) << "recycled cells leave the screen";
    EXPECT_EQ(pool.count("Row"), 2u);
    EXPECT_EQ(pool.count(""), 0u) << "a cell without an identifier is dropped";

    // newer was recycled after worn, so the pool returns it first.
    EXPECT_EQ(pool.dequeue("Row"), newer) << "the cell kept last comes first";
    EXPECT_EQ(pool.dequeue("Other"), nullptr);
    ASSERT_EQ(pool.dequeue("Row"), worn);
    EXPECT_EQ(pool.dequeue("Row"), nullptr);

    // Only worn is checked after its reset, since it is the cell whose state was changed.
    EXPECT_EQ(worn->seen.resets, 1);
    EXPECT_FALSE(worn->seen.highlighted) << "its own reset sees it already reset";
    EXPECT_FALSE(worn->seen.selected);
    EXPECT_EQ(worn->seen.alpha, 1);
    EXPECT_FALSE(worn->isHighlighted());
    EXPECT_EQ(worn->alpha(), 1);
}

TEST(ReusableCellPoolTest, RowsAndGridItemsComeBackResetTheSameWay)
{
    UITestEnvironment env;
    {
        SCOPED_TRACE("table cells");
        checkPool(RecordingTableCell::create("Row"), RecordingTableCell::create("Row"), RecordingTableCell::create(""));
    }
    {
        SCOPED_TRACE("grid cells");
        checkPool(RecordingGridCell::create("Row"), RecordingGridCell::create("Row"), RecordingGridCell::create(""));
    }
}

}
}
