/*
 * Checks VisitIntroduction, which cuts an introduction text at each <red> marker into pieces,
 * gives each piece an emphasis, and joins the pieces without markers into coloured text. A text
 * with n markers gives n + 1 pieces, so an empty text, or one with no marker, gives one plain
 * piece.
 */
#include "ActivityCentre/VisitIntroduction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Emphasis = VisitIntroduction::Emphasis;
using Piece = VisitIntroduction::Piece;

TEST(VisitIntroductionTest, CutsAtEveryMarkerAndHighlightsIntegersAndBrackets)
{
    struct Case {
        std::string infor;
        std::vector<Piece> pieces;
    };
    // In these cases a piece is highlighted when it is a whole integer, with sign and spaces
    // allowed as in " -12 ", or when it begins with a bracket. "1.5", "+" and "12a" stay plain,
    // and a bracket later in a piece does not count.
    const std::vector<Case> cases{
        {"邀请<red>200<red>好友(奖励)到账",
         {{"邀请", Emphasis::Plain}, {"200", Emphasis::Highlighted}, {"好友(奖励)到账", Emphasis::Plain}}},
        {"邀请<red>200<red>(奖励)到账",
         {{"邀请", Emphasis::Plain}, {"200", Emphasis::Highlighted}, {"(奖励)到账", Emphasis::Highlighted}}},
        {"<red>200金豆", {{"", Emphasis::Plain}, {"200金豆", Emphasis::Plain}}},
        {" -12 <red>", {{" -12 ", Emphasis::Highlighted}, {"", Emphasis::Plain}}},
        {"1.5<red>+<red>12a", {{"1.5", Emphasis::Plain}, {"+", Emphasis::Plain}, {"12a", Emphasis::Plain}}},
        {"没有标记", {{"没有标记", Emphasis::Plain}}},
        {"", {{"", Emphasis::Plain}}},
    };
    for (const auto& [infor, pieces] : cases)
        EXPECT_EQ(VisitIntroduction::pieces(infor), pieces) << infor;
}

TEST(VisitIntroductionTest, ShowsThePiecesWithoutMarkersInTheirColours)
{
    const auto text = VisitIntroduction::attributedText("邀请<red>200<red>(奖励)");

    // The markers are dropped from the text, and each piece becomes one run in its colour.
    EXPECT_EQ(text.plainText(), "邀请200(奖励)");
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[0].color, VisitIntroduction::kTextColor);
    EXPECT_EQ(text.runs()[1].color, VisitIntroduction::kHighlightColor);
    EXPECT_EQ(text.runs()[2].color, VisitIntroduction::kHighlightColor);
}

}
