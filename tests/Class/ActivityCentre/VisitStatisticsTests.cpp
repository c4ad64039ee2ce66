/*
 * Checks VisitStatistics, which writes the invite line for a friend count and a bean count. It
 * colours the line in four ranges: text, a number with its unit, text, and a number with its unit.
 */
#include "ActivityCentre/VisitStatistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr kit::Color kBlack = VisitStatistics::kTextColor;
constexpr kit::Color kOrange = VisitStatistics::kNumberColor;

TEST(VisitStatisticsTest, ColoursTheNumbersWithTheirUnitsByCharacterRanges)
{
    struct Case {
        int friends;
        int beans;
        std::string text;
        std::vector<VisitStatistics::Range> ranges;
    };
    // Ranges count characters, not bytes. With 3 friends, the count and its unit take 2 characters
    // from offset 4. With 12 they take 3, and every later range starts one further on, at 7 and
    // 13.
    const std::vector<Case> cases{
        {3, 150, "您已邀请3位好友，共获得150金豆", {{0, 4, kBlack}, {4, 2, kOrange}, {6, 6, kBlack}, {12, 5, kOrange}}},
        {12, 150, "您已邀请12位好友，共获得150金豆", {{0, 4, kBlack}, {4, 3, kOrange}, {7, 6, kBlack}, {13, 5, kOrange}}},
        {0, 0, "您已邀请0位好友，共获得0金豆", {{0, 4, kBlack}, {4, 2, kOrange}, {6, 6, kBlack}, {12, 3, kOrange}}},
    };
    for (const auto& [friends, beans, text, ranges] : cases) {
        EXPECT_EQ(VisitStatistics::text(friends, beans), text);
        EXPECT_EQ(VisitStatistics::colourRanges(friends, beans), ranges) << text;
    }
}

TEST(VisitStatisticsTest, TheLineShowsTheCountAndBeansInOrange)
{
    const auto line = VisitStatistics::attributedText(3, 150);

    std::vector<std::pair<std::string, kit::Color>> runs;
    for (const auto& run : line.runs())
        runs.emplace_back(run.text, run.color.value_or(kit::Color::clear()));
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, kit::Color>>{
                        {"您已邀请", kBlack}, {"3位", kOrange}, {"好友，共获得", kBlack}, {"150金豆", kOrange}}));
}

}
