/*
 * Tests AttributedLabel, a label that keeps an attributed string alongside its plain text. setText
 * replaces any styling with a plain copy, including when it is called through the base class.
 * Range setters apply only to ranges that lie inside the text, counted in UTF-16 units.
 * getAttributedStringHeightWithStringByWidthValue measures the height of the wrapped text, and
 * drawRect paints each run in its own colour. Text is measured with real Pango font metrics here.
 */
#include "Presentation/AttributedLabel.h"

#include "Foundation/Text.h"
#include "Graphics/BitmapContext.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <string>

namespace {

const kit::Color kRed = kit::Color::red();

class AttributedLabelTest : public ::testing::Test {
protected:
    // Pango metrics make heights depend on the real font, which is why the test asks Pango for the
    // ascent and descent below.
    kit::UITestEnvironment env{kit::UITestEnvironment::Metrics::Pango};
    std::shared_ptr<AttributedLabel> label = AttributedLabel::create({0, 0, 200, 100});
};

TEST_F(AttributedLabelTest, SetTextReplacesAttStringByAPlainCopy)
{
    EXPECT_EQ(label->numberOfLines(), 0);
    label->setText("获得50金豆");
    // This colour is lost by the next setText, as the attString checks below show.
    label->setColor(kRed, 0, 2);
    label->setText("今天");
    EXPECT_EQ(label->text(), "今天");
    EXPECT_EQ(label->attString(), kit::AttributedText("今天"));

    label->setText("");
    EXPECT_TRUE(label->attString().isEmpty());
    EXPECT_EQ(label->getAttributedStringHeightWithStringByWidthValue(200), 0);

    // Through the base class too.
    std::shared_ptr<kit::Label> plain = label;
    plain->setText("明天");
    EXPECT_EQ(label->attString(), kit::AttributedText("明天"));
}

TEST_F(AttributedLabelTest, RangeSettersApplyOnlyWithinTheText)
{
    // "ab😀cd" is 6 UTF-16 units long: the emoji counts 2.
    struct Case {
        int index;
        int length;
        bool applies;
    };
    // The text is 6 units long, so a range applies only when index ≥ 0, length > 0 and index +
    // length ≤ 6. For example, {5,2} ends at 7 and is rejected, and {6,0} is empty and is
    // rejected.
    const Case cases[] = {
        {0, 6, true},  {0, 1, true},   {5, 1, true},   {2, 2, true},  {4, 2, true},
        {-1, 2, false}, {6, 0, false}, {6, 1, false},  {5, 2, false}, {0, 7, false},
        {1, -1, false}, {7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + "+" + std::to_string(c.length));
        label->setText("ab😀cd");
        const kit::AttributedText plain = label->attString();
        // All three setters get the same range, so a rejected range must leave the string equal to
        // the plain copy taken just before.
        label->setColor(kRed, c.index, c.length);
        label->setFont(kit::Font::boldSystemFont(20), c.index, c.length);
        label->setStyle(1, c.index, c.length);
        if (!c.applies) {
            EXPECT_EQ(label->attString(), plain);
            continue;
        }
        EXPECT_EQ(label->attString().plainText(), "ab😀cd");
        std::size_t start = 0;
        for (const auto& run : label->attString().runs()) {
            const std::size_t runLength = kit::Text::utf16Length(run.text);
            // A run counts as styled only if it lies wholly inside the range; its start is tracked
            // by summing the UTF-16 lengths of the runs before it.
            const bool inside = c.length > 0 && start >= std::size_t(c.index) &&
                                start + runLength <= std::size_t(c.index + c.length);
            EXPECT_EQ(run.color.has_value(), inside) << run.text;
            EXPECT_EQ(run.font.has_value(), inside) << run.text;
            EXPECT_EQ(run.underlineStyle == 1, inside) << run.text;
            start += runLength;
        }
    }
}

// The font's ascent and descent as pango reports them, in points.
std::pair<double, double> ascentAndDescent(const kit::Font& font)
{
    // The context and metrics are created here and released before returning, so nothing stays
    // referenced after the call.
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    const auto description = font.pangoDescription();
    PangoFontMetrics* metrics = pango_context_get_metrics(context, description.get(), nullptr);
    const double ascent = double(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    const double descent = double(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    g_object_unref(context);
    return {ascent, descent};
}

TEST_F(AttributedLabelTest, HeightMatchesTheLastLineOfALaidOutFrame)
{
    const kit::Font font = kit::Font::systemFont(20);
    label->setFont(font);
    const auto [ascent, descent] = ascentAndDescent(font);
    // Each line is 24 points high with the glyphs centred in it.
    const double lineHeight = font.lineHeight();
    // The space left over after ascent and descent is split evenly above and below the glyphs.
    const double baselineInLine = ascent + (lineHeight - ascent - descent) / 2;
    const auto expected = [&](int lines) {
        const double lastBaseline = (lines - 1) * lineHeight + baselineInLine;
        // This mirrors a frame 1000 high in which each offset is cut to a whole point, plus 1. For
        // example, with line height 24, ascent 18.5 and descent 4.5, baselineInLine is 19, and one
        // line gives 1001 − 981 + 5 = 25.
        return 1001 - int(1000 - lastBaseline) + int(lineHeight - baselineInLine);
    };

    label->setText("金豆");
    EXPECT_EQ(label->getAttributedStringHeightWithStringByWidthValue(300), expected(1));
    label->setText("金豆\n明细\n记录");
    EXPECT_EQ(label->getAttributedStringHeightWithStringByWidthValue(300), expected(3));
}

TEST_F(AttributedLabelTest, HeightGrowsWithMoreTextNarrowerWidthsAndLargerFonts)
{
    label->setText("每日签到可以获得金豆，连续签到奖励更多");
    const int wide = label->getAttributedStringHeightWithStringByWidthValue(400);
    const int narrow = label->getAttributedStringHeightWithStringByWidthValue(100);
    EXPECT_GT(narrow, wide);

    label->setText("每日签到可以获得金豆，连续签到奖励更多，邀请好友再得金豆");
    EXPECT_GT(label->getAttributedStringHeightWithStringByWidthValue(100), narrow);

    // Only the first 4 characters are enlarged, which is still enough to make the wrapped text
    // taller.
    label->setFont(kit::Font::systemFont(40), 0, 4);
    EXPECT_GT(label->getAttributedStringHeightWithStringByWidthValue(100), narrow);
}

TEST_F(AttributedLabelTest, DrawsItsRunsInTheirColoursWrappedIntoItsBounds)
{
    label->setFrame({0, 0, 60, 60});
    label->setText("金金金金金金");
    label->setColor(kRed, 0, 3);
    label->setTextColor(kit::Color::blue());
    kit::BitmapContext context({60, 60});
    // The label draws straight into a 60 × 60 bitmap, so the wrapping is decided by its 60-point
    // bounds.
    label->drawRect(context, label->bounds());
    const auto image = context.makeImage();

    // The first line holds the red run, the second line the rest, in blue.
    bool redAbove = false;
    bool blueBelow = false;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const kit::Color pixel = image->pixelAt(x, y);
            // Faint pixels, such as the empty background and smoothed edges, are skipped so that
            // only solid glyph colour is judged.
            if (pixel.alpha() < 0.5) {
                continue;
            }
            redAbove = redAbove || (y < 20 && pixel.redUnit() > 0.5 && pixel.blueUnit() < 0.5);
            // Row 20 is left out of both checks, as a margin between the two lines.
            blueBelow = blueBelow || (y >= 21 && pixel.blueUnit() > 0.5 && pixel.redUnit() < 0.5);
        }
    }
    EXPECT_TRUE(redAbove);
    EXPECT_TRUE(blueBelow);
}

}
