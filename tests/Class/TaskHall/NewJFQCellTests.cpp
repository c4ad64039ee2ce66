/*
 * Checks the task-hall row that shows two walls side by side, with its new-offer badges, layout
 * and touch tint, and also checks the grey TBFootView section header. Tests build JFQClass entries
 * with wall(), fill a reused NewJFQCell the way the task hall does, then read the cell's labels,
 * images and frames. Geometry is measured against the main screen's width.
 */
#include "TaskHall/NewJFQCell.h"

#include "TaskHall/JFQClass.h"
#include "TaskHall/TBFootView.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kit::Value;

// Where the left badge sits within its half; the badge-number checks centre against this frame.
constexpr kit::Rect kBadgeFrame{44, 5, 21, 21};

// beans defaults to 100, so tests that care only about the badge need not give it.
std::shared_ptr<JFQClass> wall(const std::string& name, int newOffers, int beans = 100)
{
    auto entry = std::make_shared<JFQClass>();
    entry->setName(name);
    entry->setAdd_ad(newOffers);
    entry->setAdd_gold(beans);
    return entry;
}

double width()
{
    return kit::Screen::main().bounds().size.width;
}

class NewJFQCellTest : public testing::Test {
protected:
    // Fills a row the way the task hall does: the left wall alone first, then
    // the right one when there is one.
    static void fill(NewJFQCell& cell, std::shared_ptr<JFQClass> left, std::shared_ptr<JFQClass> right)
    {
        cell.setLeftJFQ(std::move(left));
        cell.setIsDouble(false);
        cell.loadWithCellContent();
        // With no right wall the second load is skipped, and the single-wall load is left to hide
        // the right half.
        if (!right)
            return;
        cell.setRightJFQ(std::move(right));
        cell.setIsDouble(true);
        cell.loadWithCellContent();
    }

    kit::UITestEnvironment env;
};

// Three new offers show the badge with "3". Zero hides the right badge, yet the right half stays
// visible because the row is double.
TEST_F(NewJFQCellTest, ABadgeShowsOnlyOnAWallWithNewOffers)
{
    auto cell = NewJFQCell::create("JiFenCell");

    fill(*cell, wall("有米", 3), wall("万普", 0));

    EXPECT_FALSE(cell->leftAdGenXinImg()->isHidden());
    EXPECT_FALSE(cell->leftAdNumberLab()->isHidden());
    EXPECT_EQ(cell->leftAdNumberLab()->text(), "3");
    EXPECT_TRUE(cell->rightAdGenXinImg()->isHidden());
    EXPECT_TRUE(cell->rightAdNumberLab()->isHidden());
    EXPECT_FALSE(cell->rightView()->isHidden());
    EXPECT_EQ(cell->leftAdGenXinImg()->frame(), kBadgeFrame);
    EXPECT_NE(cell->leftAdGenXinImg()->image(), nullptr);
}

TEST_F(NewJFQCellTest, BadgeNumbersTakeTheirFontAndSitNearTheCentre)
{
    struct Case {
        int newOffers;
        double fontSize;
        double nudge;
    };
    // One cell, reused: 12 and then 5 must go back to the larger font.
    const Case cases[] = {{12, 10, 1}, {5, 11, 2}, {7, 11, 2}, {100, 10, 1}};
    auto cell = NewJFQCell::create("JiFenCell");
    // Trace for 12: two digits take font 10 and are centred in the 21-point badge plus 1, so x =
    // 44 + (21 - w) / 2 + 1. One digit takes font 11 and a nudge of 2. In both cases y is centred
    // and raised by 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newOffers);
        fill(*cell, wall("有米", c.newOffers), nullptr);

        const auto& number = cell->leftAdNumberLab();
        EXPECT_EQ(number->text(), std::to_string(c.newOffers));
        EXPECT_EQ(number->font(), kit::Font::systemFont(c.fontSize));
        const kit::Rect frame = number->frame();
        EXPECT_DOUBLE_EQ(frame.origin.x, kBadgeFrame.origin.x + (kBadgeFrame.size.width - frame.size.width) / 2 + c.nudge);
        EXPECT_DOUBLE_EQ(frame.origin.y, kBadgeFrame.origin.y + (kBadgeFrame.size.height - frame.size.height) / 2 - 1);
    }
}

// A full row followed by a single one shows that the single load hides the right half and the
// badge left over from the previous wall.
TEST_F(NewJFQCellTest, TheLastWallOfAnOddListShowsOnlyTheLeftHalf)
{
    auto cell = NewJFQCell::create("JiFenCell");
    fill(*cell, wall("有米", 1), wall("万普", 4));
    ASSERT_FALSE(cell->rightAdGenXinImg()->isHidden());

    fill(*cell, wall("多盟", 2), nullptr);

    EXPECT_TRUE(cell->rightView()->isHidden());
    EXPECT_TRUE(cell->rightAdGenXinImg()->isHidden());
    EXPECT_TRUE(cell->rightAdNumberLab()->isHidden());
    EXPECT_EQ(cell->leftNameLab()->text(), "多盟");
}

// The image spans x 8 to 58, and the name starts at 63 with the bean label under it; "+0" shows
// even for zero beans. The right half begins half a point past the middle and runs to the edge.
// The two buttons carry the tags 10110 and 10111.
TEST_F(NewJFQCellTest, NameWordAndBeansAreLaidOutAfterTheIcon)
{
    auto cell = NewJFQCell::create("JiFenCell");

    fill(*cell, wall("易积分", 0, 0), wall("趣米", 0, 250));

    EXPECT_EQ(cell->leftNameLab()->frame(), (kit::Rect{63, 20, 48, 20}));
    EXPECT_EQ(cell->leftBeanNumberLab()->text(), "+0");
    EXPECT_EQ(cell->rightBeanNumberLab()->text(), "+250");
    EXPECT_DOUBLE_EQ(cell->leftBeanNumberLab()->frame().origin.x, 63);
    EXPECT_EQ(cell->leftImage()->frame(), (kit::Rect{8, 12, 50, 50}));
    // "赚钱频道" follows each name, in grey.
    std::shared_ptr<kit::Label> word;
    for (const auto& view : cell->leftView()->subviews()) {
        auto label = std::dynamic_pointer_cast<kit::Label>(view);
        if (label && label->text() == "赚钱频道")
            word = label;
    }
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->frame().origin, (kit::Point{63 + 48, 20}));
    EXPECT_EQ(word->textColor(), kit::Color::gray());
    EXPECT_EQ(cell->rightView()->frame(), (kit::Rect{width() / 2 + 0.5, 0, width() / 2 - 0.5, 75}));
    EXPECT_EQ(cell->leftButton()->tag(), 10110);
    EXPECT_EQ(cell->rightButton()->tag(), 10111);
}

// Loading with neither wall set leaves an empty name, a hidden badge and a hidden right half.
TEST_F(NewJFQCellTest, AHalfWithoutAWallShowsNothingOfOne)
{
    auto cell = NewJFQCell::create("JiFenCell");

    cell->loadWithCellContent();

    EXPECT_EQ(cell->leftNameLab()->text(), "");
    EXPECT_TRUE(cell->leftAdGenXinImg()->isHidden());
    EXPECT_TRUE(cell->rightView()->isHidden());
}

TEST_F(NewJFQCellTest, PressingAHalfTintsItUntilTheFingerLifts)
{
    auto window = env.makeKeyWindow();
    auto cell = NewJFQCell::create("JiFenCell");
    // The cell sits 100 points down, so window point (80, 140) is (80, 40) inside the left half.
    cell->setFrame({0, 100, width(), 75});
    window->addSubview(cell);
    fill(*cell, wall("有米", 0), wall("万普", 0));
    int taps = 0;
    cell->leftButton()->addAction("showTipAction:", kit::ControlEvents::TouchUpInside,
                                  [&taps](kit::Control&) { ++taps; });
    kit::TouchDriver touch;
    const kit::Color touched = kit::Color::rgb(230, 230, 230);

    // Press, slide far off the half and lift: tinted while pressed, clear after, no tap.
    touch.press(kit::Point{80, 140});
    EXPECT_EQ(cell->leftView()->backgroundColor(), touched);
    EXPECT_TRUE(cell->rightView()->backgroundColor().isClear());
    // Sliding to y 400 leaves the cell, so the lift is not TouchUpInside and no action runs.
    touch.move({80, 400});
    touch.release();
    EXPECT_TRUE(cell->leftView()->backgroundColor().isClear());
    EXPECT_EQ(taps, 0);

    // A tap on the badge's corner of the icon reaches the button too.
    touch.tap(kit::Point{50, 110});
    // Window point (50, 110) is (50, 10) in the cell: inside the badge frame, above the icon's top
    // edge at 12. The tap leaves no tint behind.
    EXPECT_TRUE(cell->leftView()->backgroundColor().isClear());
    EXPECT_EQ(taps, 1);

    touch.press(kit::Point{width() - 20, 140});
    EXPECT_EQ(cell->rightView()->backgroundColor(), touched);
    // A cancelled touch clears the tint just as a lift does.
    touch.cancel();
    EXPECT_TRUE(cell->rightView()->backgroundColor().isClear());
}

// The header holds a single grey band covering its full 30-point height. Its title is set after
// creation, and loadLabelWithFrame returns a label carrying the given text.
TEST(TBFootViewTest, HeaderIsAGreyBandWithItsTitleAtTheLeft)
{
    kit::UITestEnvironment env;
    auto header = TBFootView::create({0, 0, width(), 30}, "");

    header->titleLab()->setText("已参与");

    ASSERT_EQ(header->subviews().size(), 1u);
    const auto& band = header->subviews()[0];
    EXPECT_EQ(band->frame(), (kit::Rect{0, 0, width(), 30}));
    EXPECT_EQ(band->backgroundColor(), kit::Color::rgb(230, 230, 230));
    const auto& title = header->titleLab();
    EXPECT_EQ(title->frame(), (kit::Rect{7, 0, width() - 5, 30}));
    EXPECT_EQ(title->font(), kit::Font::systemFont(14));
    EXPECT_EQ(title->textColor(), kit::Color::rgb(137, 142, 145));
    EXPECT_EQ(title->numberOfLines(), 0);
    EXPECT_EQ(TBFootView::loadLabelWithFrame({1, 2, 3, 4}, "未参与")->text(), "未参与");
}

}
