#include "UI/Label.h"

#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

// Under the fixed metrics an ASCII character is 0.5 × the font size wide,
// any other character 1 × the size, and a line 1.2 × the size high.
class LabelTest : public ::testing::Test {
protected:
    UITestEnvironment env;

    static std::shared_ptr<Label> label(const Rect& frame, std::string text, double fontSize, int lines,
                                        LineBreakMode mode = LineBreakMode::TruncateTail)
    {
        auto label = Label::create(frame);
        label->setText(std::move(text));
        label->setFont(Font::systemFont(fontSize));
        label->setNumberOfLines(lines);
        label->setLineBreakMode(mode);
        return label;
    }
};

TEST_F(LabelTest, SizeToFitGivesExactFramesRoundedUpToWholePoints)
{
    struct Case {
        const char* name;
        Rect frame;
        std::string text;
        double fontSize;
        int lines;
        LineBreakMode mode;
        Rect fitted;
    };
    const Case cases[] = {
        {"one line ignores the width", {10, 20, 30, 5}, "金豆1280", 14, 1, LineBreakMode::TruncateTail,
         {10, 20, 56, 17}},
        {"ASCII in the default size", {0, 0, 0, 0}, "Hello", 17, 1, LineBreakMode::TruncateTail, {0, 0, 43, 21}},
        {"any number of lines wraps in the width", {0, 0, 100, 10}, "一二三四五六七八九十", 14, 0,
         LineBreakMode::WordWrap, {0, 0, 98, 34}},
        {"two lines keep two", {0, 0, 100, 10}, "一二三四五六七八九十一二三四五六七八九十", 14, 2,
         LineBreakMode::TruncateTail, {0, 0, 98, 34}},
        {"words wrap whole", {0, 0, 50, 10}, "hello world", 14, 0, LineBreakMode::WordWrap, {0, 0, 35, 34}},
        {"characters wrap anywhere", {0, 0, 50, 10}, "hello world", 14, 0, LineBreakMode::CharacterWrap,
         {0, 0, 49, 34}},
        {"line feeds start lines", {0, 0, 200, 10}, "一二\n三", 10, 0, LineBreakMode::WordWrap, {0, 0, 20, 24}},
        {"empty text", {5, 5, 50, 50}, "", 14, 1, LineBreakMode::TruncateTail, {5, 5, 0, 0}},
    };
    for (const auto& c : cases) {
        auto l = label(c.frame, c.text, c.fontSize, c.lines, c.mode);
        l->sizeToFit();
        EXPECT_EQ(l->frame(), c.fitted) << c.name;
    }
}

TEST_F(LabelTest, NegativeLineCountMeansAnyNumber)
{
    auto l = label({0, 0, 28, 0}, "一二三四", 14, -1, LineBreakMode::WordWrap);
    EXPECT_EQ(l->numberOfLines(), 0);
    EXPECT_EQ(l->sizeThatFits({28, 0}), (Size{28, 34}));
}

TEST_F(LabelTest, TextIsCentredVerticallyAndAlignedInTheBounds)
{
    const double line = Font::systemFont(14).lineHeight();
    auto l = label({0, 20, 200, 44}, "金豆", 14, 1);
    EXPECT_EQ(l->textRectForBounds(l->bounds()), Rect(0, 22 - line / 2, 28, line));
    l->setTextAlignment(TextAlignment::Center);
    EXPECT_EQ(l->textRectForBounds(l->bounds()).origin.x, 100 - 14);
    l->setTextAlignment(TextAlignment::Right);
    EXPECT_EQ(l->textRectForBounds(l->bounds()).origin.x, 200 - 28);
}

TEST_F(LabelTest, LinesThatDoNotFitTheHeightAreNotShown)
{
    // Five lines of text in a label two lines high: two show, truncated.
    auto l = label({0, 0, 28, 34}, "一二三四五六七八九十", 14, 0, LineBreakMode::TruncateTail);
    const Rect text = l->textRectForBounds(l->bounds());
    EXPECT_EQ(text.size.height, 2 * Font::systemFont(14).lineHeight());
    EXPECT_LE(text.size.width, 28);
}

TEST_F(LabelTest, TruncatedSingleLineStaysInsideTheBounds)
{
    auto l = label({0, 0, 50, 20}, "一二三四五六七八九十", 14, 1, LineBreakMode::TruncateTail);
    const Rect text = l->textRectForBounds(l->bounds());
    EXPECT_LE(text.size.width, 50);
    EXPECT_EQ(text.size.height, Font::systemFont(14).lineHeight());
}

TEST_F(LabelTest, ShrinksItsFontToFitTheWidth)
{
    auto l = label({0, 0, 35, 20}, "一二三四五", 14, 1);
    EXPECT_EQ(l->drawingFont().pointSize(), 14);
    l->setAdjustsFontSizeToFitWidth(true);
    EXPECT_EQ(l->drawingFont().pointSize(), 7);
    l->setMinimumScaleFactor(0.75);
    EXPECT_EQ(l->drawingFont().pointSize(), 10.5);
    l->setFrame({0, 0, 100, 20});
    EXPECT_EQ(l->drawingFont().pointSize(), 14);
}

TEST_F(LabelTest, AttributedRunsMeasureInTheirOwnFonts)
{
    auto l = Label::create();
    l->setFont(Font::systemFont(14));
    l->setAttributedText(AttributedText()
                             .append("获得", Color::gray())
                             .append("+50", Color::rgb(255, 170, 25), Font::boldSystemFont(20)));
    EXPECT_EQ(l->text(), "获得+50");
    // 28 for "获得" at 14, 30 for "+50" at 20; the line is as high as its largest font.
    EXPECT_EQ(l->sizeThatFits({}), (Size{58, 24}));

    l->setText("plain");
    EXPECT_TRUE(l->attributedText().isEmpty());
}

}
}
