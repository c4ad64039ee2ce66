/*
 * Tests TaskAppSubCell, the rows under an opened task: step rows, a description row and an install
 * row. The four create options choose whether there is a separator line, a bean label, an install
 * button and a blank top margin. setTaskAppSubCellWithBeanNum sets the beans, text, step state and
 * screenshot text. From these it derives the bean text and colors, the text's wrapped frame and an
 * optional screenshot badge on a backdrop. Highlighting and selection recolor the badge and
 * backdrop only for a badged step still to do. The last two tests check the drawn pixels through a
 * renderer.
 */
#include "TaskHall/TaskAppSubCell.h"

#include "Rendering/Renderer.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Cell = TaskAppSubCell;

// Orange marks beans and a badge to do, green the text of an ordinary step, grey what is done or
// under review.
constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
constexpr kit::Color kGreen = kit::Color::rgb(112, 166, 35);
constexpr kit::Color kGrey = kit::Color::rgb(137, 142, 145);
constexpr double kFontSize = 11;
// These fixed metrics use a line height of 1.2 times the 11-point font, which the expected label
// heights are built from.
constexpr double kLineHeight = 11 * 1.2;

double width()
{
    return kit::Screen::main().bounds().size.width;
}

// A later step row, as the task hall builds it.
std::shared_ptr<Cell> stepCell()
{
    // No line view is created, the bean label is shown, there is no install button and there is no
    // top margin.
    return Cell::create("AppCellId3", Cell::SeparatedLine::Hidden, Cell::BeanLabel::Shown,
                        Cell::InstallButton::Absent, Cell::TopMargin::None);
}

// A text of `characters` Chinese characters, each one 11 points wide in the
// fixed metrics.
std::string chinese(int characters)
{
    std::string text;
    // Each character is a multi-byte UTF-8 sequence, so the string's byte length is not the
    // character count.
    for (int i = 0; i < characters; ++i)
        text += "步";
    return text;
}

class TaskAppSubCellTest : public testing::Test {
protected:
    kit::UITestEnvironment env;
};

TEST_F(TaskAppSubCellTest, AStepShowsItsBeansTextAndBadgeByState)
{
    struct Case {
        int beans;
        int state;
        const char* screenshot;
        const char* beanText;
        kit::Color beanColor;
        kit::Color textColor;
        const char* badge; // nullptr: no badge and no backdrop
        kit::Color badgeColor;
    };
    // A bean text of "+N" needs beans above 0 and a state of 1 or 3; anything else shows the grey
    // done text. The badge appears only with screenshot text and a state of 1 (orange) or 3
    // (grey). State 2 shows no badge even with screenshot text.
    const Case cases[] = {
        {0, 1, "", "已完成", kGrey, kGreen, nullptr, {}},
        {30, 1, "", "+30", kOrange, kGreen, nullptr, {}},
        {30, 2, "", "已完成", kGrey, kGrey, nullptr, {}},
        {30, 2, "截图", "已完成", kGrey, kGrey, nullptr, {}},
        {50, 1, "截一张图", "+50", kOrange, kOrange, "上传截图", kOrange},
        {200, 3, "截一张图", "+200", kOrange, kOrange, "审核中", kGrey},
        {10, 3, "", "+10", kOrange, kGreen, nullptr, {}},
        {10, 0, "截一张图", "已完成", kGrey, kGreen, nullptr, {}},
        {0, 0, "", "已完成", kGrey, kGrey, nullptr, {}},
    };
    auto cell = stepCell();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.beans) + " state " + std::to_string(c.state) + " " + c.screenshot);
        // The cell showed a screenshot badge before it is reused.
        cell->setTaskAppSubCellWithBeanNum(50, "上一个", 1, "截图");

        cell->setTaskAppSubCellWithBeanNum(c.beans, "下载并安装", c.state, c.screenshot);

        EXPECT_EQ(cell->state(), c.state);
        EXPECT_EQ(cell->beanLab()->text(), c.beanText);
        EXPECT_EQ(cell->beanLab()->textColor(), c.beanColor);
        // The bean label keeps the same frame whatever it shows.
        EXPECT_EQ(cell->beanLab()->frame(), (kit::Rect{0, 3, 60, 20}));
        EXPECT_EQ(cell->inforLab()->text(), "下载并安装");
        EXPECT_EQ(cell->inforLab()->textColor(), c.textColor);
        EXPECT_EQ(cell->phoneLab()->isHidden(), c.badge == nullptr);
        EXPECT_EQ(cell->phoneBackgroundView()->isHidden(), c.badge == nullptr);
        if (c.badge) {
            EXPECT_EQ(cell->phoneLab()->text(), c.badge);
            EXPECT_EQ(cell->phoneLab()->backgroundColor(), c.badgeColor);
        }
    }
}

TEST_F(TaskAppSubCellTest, TextWrapsToItsWidthWithTheBadgeBesideIt)
{
    auto cell = stepCell();
    const std::string text = chinese(30);

    // Without a badge the text runs 74 points short of the screen's width:
    // 22 characters a line, so two lines, plus 8 points.
    cell->setTaskAppSubCellWithBeanNum(5, text, 1, "");
    // The text starts at x 73. Its height is the ceiling of the line count times the line height,
    // plus 8: ceil(2 × 13.2) + 8 = 35.
    EXPECT_EQ(cell->inforLab()->frame(), (kit::Rect{73, 2, width() - 74, std::ceil(2 * kLineHeight) + 8}));

    // Beside a badge it loses 56 more: 17 characters a line, so 40 take three.
    cell->setTaskAppSubCellWithBeanNum(5, chinese(40), 3, "截图");
    const kit::Rect textFrame = cell->inforLab()->frame();
    EXPECT_EQ(textFrame, (kit::Rect{73, 2, width() - 130, std::ceil(3 * kLineHeight) + 8}));
    // The backdrop is the text frame moved 4 points left.
    EXPECT_EQ(cell->phoneBackgroundView()->frame(), textFrame.offsetBy(-4, 0));
    // The badge ends 7 points from the screen's right edge and is as tall as the wrapped text.
    EXPECT_EQ(cell->phoneLab()->frame(), (kit::Rect{width() - 63, 2, 56, textFrame.size.height}));
}

TEST_F(TaskAppSubCellTest, OtherStatesKeepTheFittedText)
{
    auto cell = stepCell();
    cell->setTaskAppSubCellWithBeanNum(5, chinese(40), 3, "截图");

    // A state of 0 with no screenshot fits the label to its text instead of wrapping it, and adds
    // no 8-point padding.
    cell->setTaskAppSubCellWithBeanNum(5, "打开", 0, "");

    // Fitted in the row's own width, whatever the cell showed before.
    EXPECT_EQ(cell->inforLab()->frame(), (kit::Rect{73, 2, 2 * kFontSize, std::ceil(kLineHeight)}));
}

TEST_F(TaskAppSubCellTest, RowsBuiltWithTheLineAndTheBlankMarginSitLower)
{
    auto first = Cell::create("AppCellId7", Cell::SeparatedLine::Shown, Cell::BeanLabel::Shown,
                              Cell::InstallButton::Absent, Cell::TopMargin::Blank);
    auto plain = Cell::create("AppCellId4", Cell::SeparatedLine::Shown, Cell::BeanLabel::Shown,
                              Cell::InstallButton::Absent, Cell::TopMargin::None);

    ASSERT_NE(first->lineView(), nullptr);
    // The line is inset 7 points on each side and is half a point thick.
    EXPECT_EQ(first->lineView()->frame(), (kit::Rect{7, 0, width() - 14, 0.5}));
    EXPECT_EQ(first->lineView()->backgroundColor(), kit::Color::rgb(200, 200, 200));
    // Vertical offsets add up: the 5-point blank margin, the 0.5-point line, then the bean label's
    // own 3 points (2 for the text).
    EXPECT_DOUBLE_EQ(first->beanLab()->frame().origin.y, 5 + 0.5 + 3);
    EXPECT_DOUBLE_EQ(first->inforLab()->frame().origin.y, 5 + 0.5 + 2);
    EXPECT_DOUBLE_EQ(plain->beanLab()->frame().origin.y, 0.5 + 3);
    // A row built with SeparatedLine::Hidden has no line view at all.
    EXPECT_EQ(stepCell()->lineView(), nullptr);
}

TEST_F(TaskAppSubCellTest, DescriptionRowShowsTheTextInRedWithoutBeans)
{
    auto cell = Cell::create("AppCellId5", Cell::SeparatedLine::Hidden, Cell::BeanLabel::Hidden,
                             Cell::InstallButton::Absent, Cell::TopMargin::None);

    cell->setTaskAppSubCellWithDescription(chinese(30));

    EXPECT_TRUE(cell->beanLab()->isHidden());
    EXPECT_EQ(cell->inforLab()->textColor(), kit::Color::rgb(239, 86, 104));
    // The description text gets no 8-point padding: 30 characters wrap to two lines, so the height
    // is ceil(2 × 13.2) = 27, at y 7.
    EXPECT_EQ(cell->inforLab()->frame(), (kit::Rect{73, 7, width() - 74, std::ceil(2 * kLineHeight)}));
    EXPECT_TRUE(cell->phoneLab()->isHidden());
}

TEST_F(TaskAppSubCellTest, InstallRowHoldsOnlyTheGreenButton)
{
    auto cell = Cell::create("AppCellId6", Cell::SeparatedLine::Hidden, Cell::BeanLabel::Hidden,
                             Cell::InstallButton::Present, Cell::TopMargin::None);

    const auto& button = cell->installBtn();
    ASSERT_NE(button, nullptr);
    // The button is inset 7 points on each side and is 41 points high.
    EXPECT_EQ(button->frame(), (kit::Rect{7, 7, width() - 14, 41}));
    EXPECT_EQ(button->title(kit::ControlState::Normal), "安装/打开");
    EXPECT_EQ(button->titleLabel()->font(), kit::Font::systemFont(16));
    EXPECT_EQ(button->backgroundImage(kit::ControlState::Normal)->pixelAt(0, 0), kGreen);
    EXPECT_EQ(button->backgroundImage(kit::ControlState::Highlighted)->pixelAt(0, 0), kit::Color::rgb(160, 210, 90));
    // The cell attaches no action to the button.
    EXPECT_TRUE(button->allTargets().empty());
    // An install row creates no text or bean label.
    EXPECT_EQ(cell->inforLab(), nullptr);
    EXPECT_EQ(cell->beanLab(), nullptr);

    // Filling it as a step changes nothing.
    cell->setTaskAppSubCellWithBeanNum(5, "步", 1, "截图");
    cell->setTaskAppSubCellWithDescription("说明");
    // The button stays the content view's only subview.
    EXPECT_EQ(cell->contentView()->subviews().size(), 1u);
}

TEST_F(TaskAppSubCellTest, ABadgedStepToDoDarkensWhileTouched)
{
    auto cell = stepCell();
    cell->setTaskAppSubCellWithBeanNum(50, "截图任务", 1, "截图");

    // Under the finger a badged step to do lightens its badge from orange and darkens its backdrop
    // from 248 to 230.
    cell->setHighlighted(true);
    EXPECT_EQ(cell->phoneLab()->backgroundColor(), kit::Color::rgb(249, 205, 121));
    EXPECT_EQ(cell->phoneBackgroundView()->image()->pixelAt(0, 0), kit::Color::rgb(230, 230, 230));

    cell->setHighlighted(false);
    EXPECT_EQ(cell->phoneLab()->backgroundColor(), kOrange);
    EXPECT_EQ(cell->phoneBackgroundView()->image()->pixelAt(0, 0), kit::Color::rgb(248, 248, 248));
    EXPECT_FALSE(cell->isHighlighted());
}

// A tap ends as the table does it: the highlight goes, then the row is
// selected; the selected step keeps the touched look until it is deselected.
TEST_F(TaskAppSubCellTest, ASelectedStepToDoKeepsTheTouchedBadgeAndBackdrop)
{
    const kit::Color touchedBadge = kit::Color::rgb(249, 205, 121);
    const kit::Color touchedBackdrop = kit::Color::rgb(230, 230, 230);
    auto cell = stepCell();
    cell->setTaskAppSubCellWithBeanNum(50, "截图任务", 1, "截图");

    cell->setHighlighted(true);
    cell->setHighlighted(false);
    // The selected look is the touched look, even though the highlight has already gone.
    cell->setSelected(true);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(cell->phoneLab()->backgroundColor(), touchedBadge);
    EXPECT_EQ(cell->phoneBackgroundView()->image()->pixelAt(0, 0), touchedBackdrop);

    // Touched again while selected: lifting the finger leaves the selection's look.
    cell->setHighlighted(true);
    cell->setHighlighted(false);
    // Lifting the highlight from a selected row must not put the untouched colors back.
    EXPECT_EQ(cell->phoneLab()->backgroundColor(), touchedBadge);
    EXPECT_EQ(cell->phoneBackgroundView()->image()->pixelAt(0, 0), touchedBackdrop);

    cell->setSelected(false);
    EXPECT_FALSE(cell->isSelected());
    // Deselecting restores the orange badge and the 248 backdrop.
    EXPECT_EQ(cell->phoneLab()->backgroundColor(), kOrange);
    EXPECT_EQ(cell->phoneBackgroundView()->image()->pixelAt(0, 0), kit::Color::rgb(248, 248, 248));
}

TEST_F(TaskAppSubCellTest, SelectingAStepUnderReviewKeepsItsGreyBadge)
{
    auto cell = stepCell();
    cell->setTaskAppSubCellWithBeanNum(200, "上传游戏截图", 3, "截图");

    // Selection leaves a step under review, state 3, in its grey badge and plain backdrop.
    cell->setSelected(true);

    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(cell->phoneLab()->backgroundColor(), kGrey);
    EXPECT_EQ(cell->phoneBackgroundView()->image()->pixelAt(0, 0), kit::Color::rgb(248, 248, 248));
}

// The table highlights the row under the finger; a step that is done shows
// no touch at all.
TEST_F(TaskAppSubCellTest, TouchingADoneStepChangesNothingOnScreen)
{
    auto window = env.makeKeyWindow();
    auto cell = stepCell();
    // The cell sits 100 points down in a key window so that it is actually drawn.
    cell->setFrame({0, 100, width(), 60});
    window->addSubview(cell);
    cell->setTaskAppSubCellWithBeanNum(30, "已经完成的步骤", 2, "截图");
    kit::Renderer renderer(kit::Screen::main());
    const kit::Bytes before = renderer.renderPNG();

    cell->setHighlighted(true);

    // A done step shows no badge, and its highlight draws nothing, so the encoded screen is byte
    // for byte the same.
    EXPECT_EQ(renderer.renderPNG(), before);
}

TEST_F(TaskAppSubCellTest, AStepUnderReviewIsDrawnOnItsBackdropBesideTheGreyBadge)
{
    auto window = env.makeKeyWindow();
    auto cell = stepCell();
    cell->setFrame({0, 100, width(), 60});
    window->addSubview(cell);
    cell->setTaskAppSubCellWithBeanNum(200, "上传游戏截图", 3, "截图");

    kit::Renderer renderer(kit::Screen::main());
    const auto picture = renderer.renderImage();
    auto at = [&](kit::Point p) {
        // Converts a point in the cell to a pixel of the picture: adds the cell's 100-point
        // offset, then multiplies by the screen scale.
        return picture->pixelAt(int(p.x * picture->scale()), int((p.y + 100) * picture->scale()));
    };
    const kit::Rect backdrop = cell->phoneBackgroundView()->frame();
    const kit::Rect badge = cell->phoneLab()->frame();
    // A corner of the backdrop, where no letter is drawn.
    EXPECT_EQ(at({backdrop.minX() + 1, backdrop.minY() + 1}), kit::Color::rgb(248, 248, 248));
    // Just inside the badge's top-left corner the pixel is its grey fill.
    EXPECT_EQ(at({badge.minX() + 3, badge.minY() + 1}), kGrey);
    // Three points from the right edge lies past the badge, which ends at width − 7, so the cell's
    // white background shows there.
    EXPECT_EQ(at({width() - 3, backdrop.minY() + 1}), kit::Color::white());
}

}
