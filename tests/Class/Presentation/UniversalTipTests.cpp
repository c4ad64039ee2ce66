/*
 * Checks the tips panel that stacks a title beside an optional icon above word-wrapped tip labels,
 * and sizes its own height to end 10 points below the last label. Widths and heights come from the
 * fixed measurer, with labels rounding heights up, and labels are inset 6 on each side of the
 * panel's width. heightArray holds the title first and then one label per tip. uploadTipContent
 * replaces the tip labels, keeps the title and recomputes the height.
 */
#include "Presentation/UniversalTip.h"

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The look every screen gives its panel.
const kit::Color kPanelBackground = kit::Color::rgb(254, 250, 230);
const kit::Color kTipText = kit::Color::rgb(255, 170, 25);
const kit::Font kTipFont = kit::Font::systemFont(11);
// Only x, y and width are kept; the height of 5 is replaced by the computed one.
const kit::Rect kPanelFrame{7, 120, 306, 5};

std::shared_ptr<const kit::Image> iconOf(double side)
{
    // A solid square icon of the given side, so each case can set how high the title stands.
    return kit::Image::withColor(kTipText)->scaledTo({side, side});
}

// With the fixed measurer an 11-point line is 13.2 high, 14 once the label
// rounds it up; a Chinese character is 11 wide, so 27 of them need a second
// line in 306 − 12 = 294 points.
const std::string kOneLineTip = "1.邀请好友安装即送金豆；";

std::string chineseCharacters(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "豆";
    }
    return text;
}

class UniversalTipTest : public ::testing::Test {
protected:
    // The test environment whose fixed measurer the heights below assume.
    kit::UITestEnvironment env;
};

TEST_F(UniversalTipTest, PanelEndsTenPointsBelowItsLastLabel)
{
    const struct {
        const char* name;
        double iconSide;
        std::vector<std::string> tips;
        std::vector<double> lineTops;
        double height;
    } cases[] = {
        // 7 + 2 + 12 + 3 × 14 + 10.
        {"three one-line tips", 12, {kOneLineTip, kOneLineTip, kOneLineTip}, {21, 35, 49}, 73},
        // The title alone: 7 + 2 + 12 + 10.
        {"no tips", 12, {}, {}, 31},
        // Two lines of 13.2 are 26.4, 27 rounded up.
        {"a wrapped tip", 14, {chineseCharacters(27), kOneLineTip}, {23, 50}, 74},
        // Without an icon the title stands at y 2 with no height.
        {"no icon", 0, {kOneLineTip}, {2}, 26},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A 14-point icon puts the title's bottom at 9 + 14 = 23, so the wrapped case's lines
        // start at 23 and 23 + 27 = 50, and the panel ends at 64 + 10 = 74.
        auto icon = row.iconSide > 0 ? iconOf(row.iconSide) : nullptr;
        auto panel = UniversalTip::create(kPanelFrame, row.tips, kPanelBackground, kTipFont, icon, "邀请说明:",
                                          kTipText);

        EXPECT_EQ(panel->frame(), (kit::Rect{7, 120, 306, row.height}));
        EXPECT_EQ(panel->backgroundColor(), kPanelBackground);
        // heightArray holds the title and then one label per tip, so its size is one even with no
        // tips.
        ASSERT_EQ(panel->heightArray().size(), row.tips.size() + 1);
        EXPECT_EQ(panel->heightArray().front(), panel->tipTitle());
        for (std::size_t i = 0; i < row.lineTops.size(); ++i) {
            const auto& line = panel->heightArray()[i + 1];
            // Labels start at x 6 and are 294 wide, with unlimited lines so long tips wrap.
            EXPECT_EQ(line->frame().origin, (kit::Point{6, row.lineTops[i]}));
            EXPECT_EQ(line->frame().size.width, 294);
            EXPECT_EQ(line->text(), row.tips[i]);
            EXPECT_EQ(line->textColor(), kTipText);
            EXPECT_EQ(line->numberOfLines(), 0);
            EXPECT_EQ(line->superview(), panel);
        }
        EXPECT_EQ(panel->tipImage() != nullptr, icon != nullptr);
    }
}

TEST_F(UniversalTipTest, TitleStandsBesideTheIconAsHighAsIt)
{
    auto panel = UniversalTip::create(kPanelFrame, {kOneLineTip}, kPanelBackground, kTipFont, iconOf(12),
                                      "邀请说明:", kTipText);

    // The icon sits at 6, 7, and the title at x 24 (6 + 12 + 6) and y 9, as high as the 12-point
    // icon.
    EXPECT_EQ(panel->tipImage()->frame(), (kit::Rect{6, 7, 12, 12}));
    // Four characters of 11 and a colon of 5.5: 49.5, 50 rounded up.
    EXPECT_EQ(panel->tipTitle()->frame(), (kit::Rect{24, 9, 50, 12}));
    EXPECT_EQ(panel->tipTitle()->text(), "邀请说明:");
    EXPECT_EQ(panel->tipTitle()->font(), kTipFont);
    EXPECT_EQ(panel->getLabelWidth(), 294);
}

TEST_F(UniversalTipTest, NewTipsReplaceTheOldLinesAndTheHeightFollows)
{
    auto panel = UniversalTip::create(kPanelFrame, {kOneLineTip, kOneLineTip, kOneLineTip, kOneLineTip},
                                      kPanelBackground, kTipFont, iconOf(12), "说明", kTipText);
    // Four one-line tips: 21 + 4 × 14 + 10 = 87.
    ASSERT_EQ(panel->frame().size.height, 87);
    auto title = panel->tipTitle();

    // Of the two new tips, the 30-character one wraps to two lines, 27 high, at 21 + 14 = 35, so
    // the height becomes 35 + 27 + 10 = 72.
    panel->uploadTipContent({"猜中了", chineseCharacters(30)}, kTipFont, kTipText);

    ASSERT_EQ(panel->heightArray().size(), 3u);
    EXPECT_EQ(panel->heightArray()[0], title);
    EXPECT_EQ(panel->heightArray()[1]->text(), "猜中了");
    EXPECT_EQ(panel->heightArray()[2]->frame(), (kit::Rect{6, 35, 294, 27}));
    // Icon, title and the two new lines; the old lines are gone.
    EXPECT_EQ(panel->subviews().size(), 4u);
    EXPECT_EQ(panel->frame(), (kit::Rect{7, 120, 306, 72}));
}

}
