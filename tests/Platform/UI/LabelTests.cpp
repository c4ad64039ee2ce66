/*
 * Tests how a label measures, places, shrinks and draws its text. LabelTest uses the environment's
 * fixed metrics, so every expected size can be worked out by hand, and its label() helper builds a
 * label with each setting the cases vary. LabelDrawingTest draws with pango at scale 2 and reads
 * PangoTextLayout's running count of layouts to check that labels keep and share layouts. It also
 * compares a label's pixels with those of a helper that lays the text out afresh on every draw.
 */
#include "UI/Label.h"

#include "Foundation/Clock.h"
#include "Graphics/BitmapContext.h"
#include "Graphics/PangoTextLayout.h"
#include "Rendering/Renderer.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kit {
namespace {

// Under the fixed metrics an ASCII character is 0.5 × the font size wide,
// any other character 1 × the size, and a line 1.2 × the size high.
class LabelTest : public ::testing::Test {
protected:
    UITestEnvironment env;

    // Builds a label of the given frame; the break mode defaults to truncating the tail.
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
    // Under the fixed metrics: "金豆1280" at 14 is 2 × 14 + 4 × 7 = 56 wide and 16.8 → 17 high;
    // "Hello" at 17 is 5 × 8.5 = 42.5 → 43 by 20.4 → 21; ten 14-point characters in 100 points fit
    // seven to a line (98), so two lines of 33.6 → 34, and twenty such characters limited to two
    // lines give the same; "hello world" in 50 makes two lines, 35 wide when words wrap whole and
    // "hello w", 49 wide, when characters wrap anywhere.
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
    // Every case keeps the frame's origin and changes only its size; the line feed case is 20 wide
    // by 2 × 12 = 24, and empty text fits to zero by zero.
    for (const auto& c : cases) {
        auto l = label(c.frame, c.text, c.fontSize, c.lines, c.mode);
        l->sizeToFit();
        EXPECT_EQ(l->frame(), c.fitted) << c.name;
    }
}

TEST_F(LabelTest, NegativeLineCountMeansAnyNumber)
{
    // Four 14-point characters in 28 points make two lines of two, 28 × 34, just as with any
    // number of lines.
    auto l = label({0, 0, 28, 0}, "一二三四", 14, -1, LineBreakMode::WordWrap);
    EXPECT_EQ(l->numberOfLines(), 0);
    EXPECT_EQ(l->sizeThatFits({28, 0}), (Size{28, 34}));
}

TEST_F(LabelTest, TextIsCentredVerticallyAndAlignedInTheBounds)
{
    const double line = Font::systemFont(14).lineHeight();
    auto l = label({0, 20, 200, 44}, "金豆", 14, 1);
    // The bounds are 44 high, so the one 16.8-point line sits half a line above their centre at
    // 22; "金豆" is 28 wide, so centring puts it at 100 − 14 and right alignment at 200 − 28.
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
    // The 34-point height holds two 16.8-point lines (33.6) but not a third.
    const Rect text = l->textRectForBounds(l->bounds());
    EXPECT_EQ(text.size.height, 2 * Font::systemFont(14).lineHeight());
    EXPECT_LE(text.size.width, 28);
}

TEST_F(LabelTest, TruncatedSingleLineStaysInsideTheBounds)
{
    auto l = label({0, 0, 50, 20}, "一二三四五六七八九十", 14, 1, LineBreakMode::TruncateTail);
    // Ten 14-point characters need 140 points, so the one line has to be cut to fit in 50.
    const Rect text = l->textRectForBounds(l->bounds());
    EXPECT_LE(text.size.width, 50);
    EXPECT_EQ(text.size.height, Font::systemFont(14).lineHeight());
}

TEST_F(LabelTest, ShrinksItsFontToFitTheWidth)
{
    // Five 14-point characters need 70 points in a 35-point frame, so shrinking halves the font to
    // 7; a minimum scale of 0.75 stops it at 10.5, and a 100-point frame needs no shrinking at
    // all.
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

    // Setting plain text drops the attributed runs.
    l->setText("plain");
    EXPECT_TRUE(l->attributedText().isEmpty());
}

// Labels drawn with pango, as on the screen, at the screen's scale.
class LabelDrawingTest : public ::testing::Test {
protected:
    // Pixels per point for the drawing contexts; a case of the pixel comparison can ask for
    // another scale.
    static constexpr double kScale = 2;

    UITestEnvironment env{UITestEnvironment::Metrics::Pango};
    BitmapContext context{{200, 80}, kScale};

    // Draws the label as the renderer draws it for one frame, into the fixture's shared context.
    void draw(Label& label) { Renderer::drawView(context, label, Clock::now()); }

    // Counts the pango layouts made while drawing runs, as the change in the global counter.
    long layoutsMadeBy(const std::function<void()>& drawing)
    {
        const long before = PangoTextLayout::layoutsMade();
        drawing();
        return PangoTextLayout::layoutsMade() - before;
    }

    // What a label drew before it kept its layouts: laid out afresh for the
    // frame. Attributed lines here are left-aligned and all shown.
    static void drawWithFreshLayouts(BitmapContext& context, const Label& label, int lines)
    {
        const Rect bounds = label.bounds();
        const Rect textRect = label.textRectForBounds(bounds);
        // Plain text goes into a rect as wide as the whole bounds, at the text rect's vertical
        // place and height, limited to the given number of lines.
        if (label.attributedText().isEmpty()) {
            context.drawText(label.text(), label.drawingFont(), label.textColor(),
                             {bounds.minX(), textRect.minY(), bounds.width(), textRect.height()},
                             label.lineBreakMode(), label.textAlignment(), lines);
            return;
        }
        double y = textRect.minY();
        for (const auto& line : label.attributedText().lines()) {
            // A line is as high as the largest font among its runs and never lower than the
            // label's own font.
            double height = label.font().lineHeight();
            for (const auto& run : line) {
                height = std::max(height, run.font.value_or(label.font()).lineHeight());
            }
            double x = bounds.minX();
            for (const auto& run : line) {
                const Font font = run.font.value_or(label.font());
                // Each run is centred vertically in its line, and the next run starts at the width
                // this draw returns.
                x += context
                         .drawText(run.text, font, run.color.value_or(label.textColor()),
                                   Point{x, y + (height - font.lineHeight()) / 2})
                         .width;
            }
            y += height;
        }
    }
};

TEST_F(LabelDrawingTest, DrawnAgainItLaysItsTextOutOnlyWhenTextFontOrWidthChange)
{
    auto label = Label::create({10, 10, 150, 40});
    label->setText("每一帧都画同一行字");
    label->setFont(Font::systemFont(15));
    // A hundred draws of unchanged text make a single layout, which every later draw reuses.
    EXPECT_EQ(layoutsMadeBy([&] {
                  for (int frame = 0; frame < 100; ++frame) {
                      draw(*label);
                  }
              }),
              1);

    struct Change {
        const char* name;
        std::function<void(Label&)> make;
        long layouts;
    };
    // The changes build on one another in this order; "place" keeps the 147-point width set by
    // "width", so only the origin moves and, as with a colour change, no new layout is made.
    const Change changes[] = {
        {"text", [](Label& l) { l.setText("换了一行字再画"); }, 1},
        {"font", [](Label& l) { l.setFont(Font::boldSystemFont(15.5)); }, 1},
        {"width", [](Label& l) { l.setFrame({10, 10, 147, 40}); }, 1},
        {"colour", [](Label& l) { l.setTextColor(Color::rgb(239, 86, 104)); }, 0},
        {"place", [](Label& l) { l.setFrame({20, 5, 147, 40}); }, 0},
    };
    for (const auto& change : changes) {
        change.make(*label);
        EXPECT_EQ(layoutsMadeBy([&] {
                      for (int frame = 0; frame < 10; ++frame) {
                          draw(*label);
                      }
                  }),
                  change.layouts)
            << change.name;
    }
}

TEST_F(LabelDrawingTest, LabelsShowingTheSameTextShareOneLayout)
{
    std::vector<std::shared_ptr<Label>> labels;
    for (int row = 0; row < 8; ++row) {
        auto label = Label::create({0, 0, 60, 30});
        label->setText("同一个按钮标题");
        label->setFont(Font::boldSystemFont(14));
        labels.push_back(label);
    }
    // Eight labels with the same text, font and width make one layout between them.
    EXPECT_EQ(layoutsMadeBy([&] {
                  for (const auto& label : labels) {
                      draw(*label);
                  }
              }),
              1);
}

// A kept layout draws exactly what a layout made afresh for the frame draws:
// BitmapContext::drawText() in the text rect's height across the whole width
// for a plain text, and run after run on their lines for an attributed one.
TEST_F(LabelDrawingTest, KeptLayoutsDrawPixelForPixelWhatFreshLayoutsDraw)
{
    const std::string longText = "完成任务即可获得丰厚的金豆奖励，快来参加吧！每天都有新任务";
    struct Case {
        const char* name;
        std::function<void(Label&)> setUp;
        Rect bounds;
        // The number of lines the fresh helper draws plain text in; it has no effect on attributed
        // text.
        int drawnLines;
        double scale = kScale;
    };
    const Case cases[] = {
        {"single line", [](Label& l) { l.setText("任务大厅"); }, {0, 0, 120, 30}, 1},
        {"centred, scaled up", [](Label& l) {
             l.setText("签到成功");
             l.setTextAlignment(TextAlignment::Center);
         }, {0, 0, 140, 24}, 1, 3.5},
        {"right aligned", [](Label& l) {
             l.setText("+250");
             l.setTextAlignment(TextAlignment::Right);
         }, {0, 0, 100, 20}, 1},
        {"truncated", [&](Label& l) { l.setText(longText); }, {0, 0, 150, 20}, 1},
        {"wrapped in any number of lines", [&](Label& l) {
             l.setText(longText);
             l.setNumberOfLines(0);
             l.setLineBreakMode(LineBreakMode::WordWrap);
         }, {0, 0, 170, 60}, 3},
        {"two lines truncated", [&](Label& l) {
             l.setText(longText);
             l.setNumberOfLines(2);
         }, {0, 0, 120, 40}, 2},
        {"clipped", [&](Label& l) {
             l.setText(longText);
             l.setLineBreakMode(LineBreakMode::Clip);
         }, {0, 0, 110, 20}, 1},
        {"shrunk to fit", [](Label& l) {
             l.setText("兑换记录兑换记录");
             l.setAdjustsFontSizeToFitWidth(true);
         }, {0, 0, 90, 20}, 1},
        {"attributed", [](Label& l) {
             l.setAttributedText(AttributedText()
                                     .append("获得", Color::gray())
                                     .append("+50", Color::rgb(255, 170, 25), Font::boldSystemFont(20))
                                     .append("\n金豆", std::nullopt, Font::systemFont(12)));
             l.setNumberOfLines(0);
         }, {0, 0, 150, 60}, 2},
    };
    for (const auto& c : cases) {
        auto label = Label::create(c.bounds);
        label->setFont(Font::systemFont(15));
        label->setTextColor(Color::rgb(66, 68, 70));
        c.setUp(*label);

        // The first draw makes the label's layout and the second reuses it, so both the making and
        // the keeping are checked against the fresh drawing.
        BitmapContext firstFrame(c.bounds.size, c.scale);
        label->drawRect(firstFrame, label->bounds());
        BitmapContext keptFrame(c.bounds.size, c.scale);
        label->drawRect(keptFrame, label->bounds());
        BitmapContext fresh(c.bounds.size, c.scale);
        drawWithFreshLayouts(fresh, *label, c.drawnLines);

        // Compared as PNG bytes, so any pixel that differs fails the case.
        const Bytes expected = fresh.makeImage()->pngData();
        EXPECT_EQ(firstFrame.makeImage()->pngData(), expected) << c.name;
        EXPECT_EQ(keptFrame.makeImage()->pngData(), expected) << c.name;
    }
}

}
}
