/*
 * Tests the two TextMeasurer implementations and the process-wide choice between them.
 * FixedTextMeasurer uses a fixed advance per character, so its frames can be checked exactly. The
 * Pango-backed measurer is checked for Chinese widths, line counts under wrapping, tail truncation
 * and invalid UTF-8. It is also checked for a cache that makes no new layout for a repeated
 * question, and for equal answers across threads. install replaces what current returns, and
 * installing null brings back the Pango measurer.
 */
#include "Graphics/TextMeasurer.h"

#include "Graphics/FixedTextMeasurer.h"
#include "Graphics/PangoTextMeasurer.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <thread>
#include <vector>

namespace kit {
namespace {

TEST(FixedTextMeasurerTest, GivesExactFrames)
{
    struct Case {
        const char* text;
        double fontSize;
        double maxWidth;
        LineBreakMode mode;
        int maxLines;
        Size expected;
    };
    // ASCII advances half the size, everything else the size; lines are 1.2 × the size.
    const Case cases[] = {
        {"", 10, 100, LineBreakMode::WordWrap, 0, {0, 0}},
        {"hello world", 10, 40, LineBreakMode::WordWrap, 0, {25, 24}},
        {"ab   cd", 10, 20, LineBreakMode::WordWrap, 0, {10, 24}},
        {"任务大厅活动", 12, 50, LineBreakMode::WordWrap, 0, {48, 28.8}},
        {"abcdefgh", 10, 20, LineBreakMode::CharacterWrap, 0, {20, 24}},
        {"a abcdefghij", 10, 20, LineBreakMode::WordWrap, 0, {20, 48}},
        {"任务大厅活动中心奖品", 10, 30, LineBreakMode::WordWrap, 2, {30, 24}},
        {"任务大厅活动", 10, 35, LineBreakMode::TruncateTail, 1, {30, 12}},
        {"任务大厅", 10, 25, LineBreakMode::Clip, 1, {25, 12}},
        {"ab\ncd\nef", 10, 100, LineBreakMode::WordWrap, 2, {10, 24}},
    };
    const FixedTextMeasurer measurer;
    for (const Case& c : cases) {
        const Size size = measurer.sizeOfText(c.text, Font::systemFont(c.fontSize), c.maxWidth, c.mode, c.maxLines);
        EXPECT_DOUBLE_EQ(size.width, c.expected.width) << c.text;
        EXPECT_DOUBLE_EQ(size.height, c.expected.height) << c.text;
    }
}

TEST(FixedTextMeasurerTest, MeasuresLinesAndTruncatesTails)
{
    const FixedTextMeasurer measurer;
    // Two non-ASCII characters at 14 plus two ASCII digits at 7 give 42. Bold leaves the advance
    // unchanged.
    const Size line = measurer.sizeOfLine("金豆12", Font::boldSystemFont(14));
    EXPECT_DOUBLE_EQ(line.width, 42);
    EXPECT_DOUBLE_EQ(line.height, 16.8);
    // A newline still breaks the line: the widest piece "cdef" gives 20, and two lines give 24.
    EXPECT_EQ(measurer.sizeOfLine("ab\ncdef", Font::systemFont(10)), (Size{20, 24}));

    const Font font = Font::systemFont(10);
    // At 35 the result keeps two characters (20) plus the ellipsis (10). Text that already fits
    // comes back unchanged. At 5, narrower than the ellipsis itself, the ellipsis alone is
    // returned.
    EXPECT_EQ(measurer.truncatingTail("任务大厅活动", font, 35), "任务…");
    EXPECT_EQ(measurer.truncatingTail("任务", font, 35), "任务");
    EXPECT_EQ(measurer.truncatingTail("任务大厅", font, 5), "…");
}

TEST(TextMeasurerTest, InstalledMeasurerIsCurrentUntilTheDefaultIsRestored)
{
    auto fixed = std::make_shared<const FixedTextMeasurer>();
    TextMeasurer::install(fixed);
    // The installed pointer itself is what current returns, so comparing the shared_ptrs is
    // enough.
    EXPECT_EQ(TextMeasurer::current(), fixed);
    TextMeasurer::install(nullptr);
    EXPECT_EQ(TextMeasurer::current(), TextMeasurer::pangoMeasurer());
}

class PangoTextMeasurerTest : public ::testing::Test {
protected:
    const TextMeasurer& measurer = *TextMeasurer::pangoMeasurer();
    const Font font = Font::systemFont(14);
    // Chinese text with full-width punctuation, so wrapping has punctuation rules to keep.
    const std::string paragraph = "奖励来之不易，请仔细阅读。兑换一次实物奖品（已发货）获得一次晒单机会。";
};

TEST_F(PangoTextMeasurerTest, ChineseLineIsOneEmPerCharacterAndTwelveTenthsHigh)
{
    const Size size = measurer.sizeOfLine("奖品兑换", font);
    // About 14 per character, within half a unit, and a line height of exactly 1.2 × 14.
    EXPECT_NEAR(size.width, 4 * 14, 0.5);
    EXPECT_DOUBLE_EQ(size.height, 16.8);
    EXPECT_GT(measurer.sizeOfLine("奖品兑换", Font::boldSystemFont(14)).width, 0);
    // Empty text measures as nothing, not as one empty line.
    EXPECT_EQ(measurer.sizeOfLine("", font), (Size{0, 0}));
}

TEST_F(PangoTextMeasurerTest, NarrowerWidthGivesMoreLines)
{
    const Size wide = measurer.sizeOfText(paragraph, font, 200);
    const Size narrow = measurer.sizeOfText(paragraph, font, 100);
    EXPECT_LE(wide.width, 200);
    EXPECT_LE(narrow.width, 100);
    EXPECT_GT(narrow.height, wide.height);
    // Height must be a whole number of line heights. A fractional count would mean a partial line
    // was measured.
    const double lines = narrow.height / font.lineHeight();
    EXPECT_NEAR(lines, std::round(lines), 1e-9);
    EXPECT_GE(narrow.height, 4 * font.lineHeight());

    // maxLines caps the height at two lines even though the text needs more at 100.
    EXPECT_DOUBLE_EQ(measurer.sizeOfText(paragraph, font, 100, LineBreakMode::WordWrap, 2).height, 2 * font.lineHeight());
    const Size truncated = measurer.sizeOfText(paragraph, font, 100, LineBreakMode::TruncateTail, 1);
    EXPECT_LE(truncated.width, 100);
    EXPECT_DOUBLE_EQ(truncated.height, font.lineHeight());
    // At 20, only about one character fits per line, so character wrapping needs more lines than
    // at 100.
    EXPECT_GT(measurer.sizeOfText(paragraph, font, 20, LineBreakMode::CharacterWrap).height, narrow.height);
}

TEST_F(PangoTextMeasurerTest, TruncatedTailFitsAndEndsInEllipsis)
{
    const std::string truncated = measurer.truncatingTail(paragraph, font, 120);
    EXPECT_LT(truncated.size(), paragraph.size());
    EXPECT_TRUE(truncated.ends_with("…"));
    // The ellipsis is stripped by its byte length because it is more than one byte in UTF-8. What
    // remains must be a prefix of the paragraph.
    EXPECT_TRUE(paragraph.starts_with(truncated.substr(0, truncated.size() - std::string("…").size())));
    EXPECT_LE(measurer.sizeOfLine(truncated, font).width, 120);
    EXPECT_EQ(measurer.truncatingTail("奖品", font, 120), "奖品");
}

TEST_F(PangoTextMeasurerTest, InvalidUtf8IsMeasuredNotRejected)
{
    const std::string broken = std::string("奖品") + "\xFF\xC3" + "ab";
    // The invalid bytes add width instead of being dropped or making the measurement fail.
    EXPECT_GT(measurer.sizeOfLine(broken, font).width, measurer.sizeOfLine("奖品ab", font).width);
    EXPECT_FALSE(measurer.truncatingTail(broken, font, 20).empty());
}

TEST_F(PangoTextMeasurerTest, AQuestionAskedAgainIsAnsweredWithoutALayout)
{
    // A measurer of its own, so layoutsMade counts only this test's layouts.
    const PangoTextMeasurer fresh;
    const Size wrapped = fresh.sizeOfText(paragraph, font, 100);
    const Size line = fresh.sizeOfLine(paragraph, font);
    // One layout per distinct question, and wrapped text and a single line count as different
    // questions.
    EXPECT_EQ(fresh.layoutsMade(), 2);
    for (int pass = 0; pass < 100; ++pass) {
        EXPECT_EQ(fresh.sizeOfText(paragraph, font, 100), wrapped);
        EXPECT_EQ(fresh.sizeOfLine(paragraph, font), line);
    }
    EXPECT_EQ(fresh.layoutsMade(), 2);

    // Any other width, mode, line count or font is another question.
    fresh.sizeOfText(paragraph, font, 101);
    fresh.sizeOfText(paragraph, font, 100, LineBreakMode::TruncateTail);
    fresh.sizeOfText(paragraph, font, 100, LineBreakMode::WordWrap, 1);
    fresh.sizeOfText(paragraph, Font::boldSystemFont(14), 100);
    // Four new questions make four more layouts: 2 + 4 = 6.
    EXPECT_EQ(fresh.layoutsMade(), 6);
}

TEST_F(PangoTextMeasurerTest, MeasuresTheSameFromSeveralThreads)
{
    constexpr int kThreads = 4;
    const Size expected = measurer.sizeOfText(paragraph, font, 100);
    std::vector<Size> results(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        // Each thread writes only its own slot in results. Shared data such as the text and font
        // is only read.
        threads.emplace_back([&, index] {
            for (int round = 0; round < 20; ++round) {
                // Goes through current(), so the threads share the process-wide measurer.
                results[static_cast<std::size_t>(index)] = TextMeasurer::current()->sizeOfText(paragraph, font, 100);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const Size& result : results) {
        EXPECT_EQ(result, expected);
    }
}

}
}
