/*
 * Tests a three-column picker whose later columns depend on earlier choices, and drives it both
 * from code and with simulated touches. The fixture builds a window, the column model and a picker
 * whose bottom edge sits at y 568. LinkedColumns acts as both data source and delegate, so each
 * reported choice reloads the columns to its right. Touch tests move the virtual clock with wait
 * before they check anything, because the picker reports a choice only once the wheel stops.
 * Geometry checks compare row centres with the middle of the picker's band.
 */
#include "UI/PickerView.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kit {
namespace {

// Three linked columns, as a region chooser has them: the rows of the second
// column depend on the row of the first, those of the third on both.
class LinkedColumns : public PickerViewDataSource, public PickerViewDelegate {
public:
    // Each reported selection as "component:row", in order, so a test can check both what was
    // reported and how often.
    std::vector<std::string> heard;
    // Row chosen in column 0. Column 1 has one more row than this, so choosing row 3 gives column
    // 1 four rows.
    int firstRow = 0;
    // Row chosen in column 1. Column 2 has this many rows plus two.
    int secondRow = 0;

    int numberOfComponentsInPickerView(PickerView&) override { return 3; }
    // Any component past 1 falls to default here. The picker itself answers 0 rows for component
    // 3, as the first test checks.
    int pickerViewNumberOfRowsInComponent(PickerView&, int component) override
    {
        switch (component) {
        case 0:
            return 10;
        case 1:
            return firstRow + 1;
        default:
            return secondRow + 2;
        }
    }
    std::string pickerViewTitleForRowForComponent(PickerView&, int row, int component) override
    {
        return "c" + std::to_string(component) + "r" + std::to_string(row);
    }
    // Order matters. Column 1 is reloaded and reset to row 0 before its selected row is read, so
    // after a column-0 choice secondRow is 0 and column 2 is rebuilt with two rows. The selectRow
    // call here does not re-enter this method, because selections made from code go unreported.
    void pickerViewDidSelectRowInComponent(PickerView& picker, int row, int component) override
    {
        heard.push_back(std::to_string(component) + ":" + std::to_string(row));
        if (component == 0) {
            firstRow = row;
            picker.reloadComponent(1);
            picker.selectRow(0, 1, Animated::Yes);
        }
        if (component <= 1) {
            secondRow = picker.selectedRowInComponent(1);
            picker.reloadComponent(2);
        }
    }
};

class PickerViewTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    std::shared_ptr<LinkedColumns> columns = std::make_shared<LinkedColumns>();
    // Members are initialised in declaration order, so picker must stay declared after window and
    // columns, which makePicker uses.
    std::shared_ptr<PickerView> picker = makePicker();

    std::shared_ptr<PickerView> makePicker()
    {
        // The requested height of 100 is not kept. The first test expects the frame to be
        // kHeightPoints (216) tall, placed so that its bottom is at y 568.
        auto made = PickerView::create({0, 568 - PickerView::kHeightPoints, 320, 100});
        // One object fills both roles, so a choice the delegate hears can change what the data
        // source returns next.
        made->setDataSource(columns);
        made->setDelegate(columns);
        made->setShowsSelectionIndicator(true);
        window->addSubview(made);
        return made;
    }

    // The screen point at the middle of a row as it stands now.
    Point centerOfRow(int row, int component)
    {
        const Rect rect = picker->rectForRow(row, component);
        return picker->convertPointToScreen({rect.midX(), rect.midY()});
    }

    // The picker spans y 352 to 568, so its middle is 568 - 108 = 460. The selected row is centred
    // there.
    double middleOfBand() const { return 568 - PickerView::kHeightPoints / 2; }
};

TEST_F(PickerViewTest, IsAlwaysTheWheelHeightAndShowsItsColumnsWithTheFirstRowsInTheBand)
{
    EXPECT_EQ(picker->frame(), (Rect{0, 568 - 216, 320, 216}));
    ASSERT_EQ(picker->numberOfComponents(), 3);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 10);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 1);
    EXPECT_EQ(picker->numberOfRowsInComponent(2), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(3), 0);
    EXPECT_EQ(picker->titleForRow(4, 0), "c0r4");
    // Row 10 is one past the last of column 0's ten rows and gives an empty title.
    EXPECT_EQ(picker->titleForRow(10, 0), "");
    for (int component = 0; component < 3; ++component) {
        EXPECT_EQ(picker->selectedRowInComponent(component), 0);
        EXPECT_DOUBLE_EQ(centerOfRow(0, component).y, middleOfBand());
    }
    // Three equal columns side by side within the margins.
    const Rect first = picker->columnView(0)->frame();
    const Rect third = picker->columnView(2)->frame();
    EXPECT_DOUBLE_EQ(first.minX(), PickerView::kSideMarginPoints);
    EXPECT_DOUBLE_EQ(third.maxX(), 320 - PickerView::kSideMarginPoints);
    EXPECT_DOUBLE_EQ(first.width(), third.width());
    EXPECT_EQ(picker->columnView(3), nullptr);
}

TEST_F(PickerViewTest, SelectionFromCodeMovesTheWheelWithoutTellingTheDelegate)
{
    // The animated move to row 6 is followed at once by a request for row 12, which column 0
    // lacks. The test expects row 6 to stay selected and neither call to reach the delegate.
    picker->selectRow(6, 0, Animated::Yes);
    picker->selectRow(12, 0, Animated::No);
    touch.wait(1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 6);
    EXPECT_DOUBLE_EQ(centerOfRow(6, 0).y, middleOfBand());
    EXPECT_TRUE(columns->heard.empty());
}

TEST_F(PickerViewTest, TapOnARowTurnsTheWheelToItAndReportsItOnceItStands)
{
    // Nothing is reported while the wheel still turns. Only after the virtual second passes is
    // "0:3" recorded.
    touch.tap(centerOfRow(3, 0));
    EXPECT_TRUE(columns->heard.empty());
    touch.wait(1);
    EXPECT_EQ(columns->heard, (std::vector<std::string>{"0:3"}));
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_DOUBLE_EQ(centerOfRow(3, 0).y, middleOfBand());
    // The delegate reloaded the columns to the right.
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 4);
    EXPECT_EQ(picker->titleForRow(3, 1), "c1r3");

    // A tap on the row in the band changes nothing.
    touch.tap(centerOfRow(3, 0));
    touch.wait(1);
    // The count stays 1, so tapping the row already selected produces no second report.
    EXPECT_EQ(columns->heard.size(), 1u);
}

TEST_F(PickerViewTest, ADragComesToRestOnTheNearestRowAndReportsIt)
{
    const Point from{50, middleOfBand()};
    // A slow upward drag of 2.4 row heights. The wheel may carry on a little after release, so the
    // test accepts any row of 2 or more and checks that the report names the row now in the band.
    touch.drag(from, {50, middleOfBand() - 2.4 * PickerView::kRowHeightPoints}, 20, 2.0);
    touch.wait(2);
    ASSERT_EQ(columns->heard.size(), 1u);
    const int row = picker->selectedRowInComponent(0);
    EXPECT_GE(row, 2);
    EXPECT_EQ(columns->heard.front(), "0:" + std::to_string(row));
    EXPECT_DOUBLE_EQ(centerOfRow(row, 0).y, middleOfBand());

    // Past the end the wheel springs back onto the last row.
    touch.drag(from, {50, middleOfBand() - 20 * PickerView::kRowHeightPoints}, 20, 2.0);
    touch.wait(3);
    EXPECT_EQ(picker->selectedRowInComponent(0), 9);
    EXPECT_DOUBLE_EQ(centerOfRow(9, 0).y, middleOfBand());
}

TEST_F(PickerViewTest, ReloadingAColumnKeepsItsRowWhereItStillExistsElseTheLast)
{
    // Selecting from code tells the delegate nothing, so the test calls the delegate itself. That
    // gives column 1 its 7 + 1 = 8 rows before row 5 is picked there.
    picker->selectRow(7, 0, Animated::No);
    columns->pickerViewDidSelectRowInComponent(*picker, 7, 0);
    picker->selectRow(5, 1, Animated::No);
    // Shrinking column 1 to 2 + 1 = 3 rows removes row 5, so the picker falls back to row 2, the
    // last one left.
    columns->firstRow = 2;
    picker->reloadComponent(1);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 3);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    EXPECT_DOUBLE_EQ(centerOfRow(2, 1).y, middleOfBand());

    // An empty weak_ptr removes the data source. After the reload the picker has no components and
    // answers -1 for the selected row.
    picker->setDataSource(std::weak_ptr<PickerViewDataSource>());
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfComponents(), 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
}

}
}
