/*
 * Tests MarvikLabel::create. The last argument chooses the line count and break mode: 0 or less
 * means unlimited lines with word wrap, and a positive count means that many lines with tail
 * truncation. The given frame, text, font, colour and alignment are applied on a clear background.
 * Missing text becomes empty and a missing colour becomes black.
 */
#include "Presentation/MarvikLabel.h"

#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class MarvikLabelTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
};

TEST_F(MarvikLabelTest, LineCountChoosesWrappingOrTailTruncation)
{
    // Twenty Chinese characters in 14 points are 280 points: three lines of
    // at most seven characters in a 100-point label.
    std::string chinese;
    for (int i = 0; i < 20; ++i) {
        chinese += "金";
    }
    // Fitted heights are whole multiples of this line height, rounded up.
    const double lineHeight = kit::Font::systemFont(14).lineHeight();
    const struct {
        int asked;
        int lines;
        kit::LineBreakMode mode;
        double fittedHeight;
    } cases[] = {
        {-1, 0, kit::LineBreakMode::WordWrap, std::ceil(3 * lineHeight)},
        {0, 0, kit::LineBreakMode::WordWrap, std::ceil(3 * lineHeight)},
        {1, 1, kit::LineBreakMode::TruncateTail, std::ceil(lineHeight)},
        {2, 2, kit::LineBreakMode::TruncateTail, std::ceil(2 * lineHeight)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        auto label = MarvikLabel::create({10, 20, 100, 40}, chinese, kit::Font::systemFont(14), kit::Color::red(),
                                         kit::TextAlignment::Center, c.asked);
        EXPECT_EQ(label->numberOfLines(), c.lines);
        EXPECT_EQ(label->lineBreakMode(), c.mode);
        // The single-line case skips the height check.
        if (c.lines != 1) {
            // A height of 0 asks for the height the text needs at a width of 100.
            EXPECT_EQ(label->sizeThatFits({100, 0}).height, c.fittedHeight);
        }
    }
}

TEST_F(MarvikLabelTest, TakesTheLookItIsGivenAndFillsInWhatIsMissing)
{
    auto given = MarvikLabel::create({10, 20, 100, 40}, std::string("兑换记录"), kit::Font::boldSystemFont(16),
                                     kit::Color::rgb(137, 142, 145), kit::TextAlignment::Right, 1);
    EXPECT_EQ(given->frame(), (kit::Rect{10, 20, 100, 40}));
    EXPECT_EQ(given->text(), "兑换记录");
    EXPECT_EQ(given->font(), kit::Font::boldSystemFont(16));
    EXPECT_EQ(given->textColor(), kit::Color::rgb(137, 142, 145));
    EXPECT_EQ(given->textAlignment(), kit::TextAlignment::Right);
    EXPECT_TRUE(given->backgroundColor().isClear());

    // A missing colour falls back to black, not to the clear background.
    auto bare = MarvikLabel::create({}, std::nullopt, kit::Font::systemFont(12), std::nullopt,
                                    kit::TextAlignment::Left, 1);
    EXPECT_EQ(bare->text(), "");
    EXPECT_EQ(bare->textColor(), kit::Color::black());
    EXPECT_TRUE(bare->backgroundColor().isClear());
}

}
