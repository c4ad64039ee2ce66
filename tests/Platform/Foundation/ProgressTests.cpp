/*
 * Checks the progress registry. A Work object is listed as under way, as its text plus its age in
 * seconds, from construction until destruction, and both events change the movement count. The
 * longest-running work is listed first.
 */
#include "Foundation/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

bool listedUnderWay(const std::string& line)
{
    // underWay returns lines of the form "text for N s", so a match needs the exact age, here 0 s.
    const auto underWay = kit::Progress::underWay();
    return std::find(underWay.begin(), underWay.end(), line) != underWay.end();
}

TEST(Progress, WorkIsUnderWayFromItsMakingToItsEndAndBothAreMovements)
{
    const auto before = kit::Progress::count();
    std::optional<kit::Progress::Work> read;
    read.emplace("GET http://127.0.0.1/pictures/1.png");
    const auto made = kit::Progress::count();
    EXPECT_NE(made, before);
    EXPECT_TRUE(listedUnderWay("GET http://127.0.0.1/pictures/1.png for 0 s"));

    read.reset();
    EXPECT_NE(kit::Progress::count(), made);
    EXPECT_FALSE(listedUnderWay("GET http://127.0.0.1/pictures/1.png for 0 s"));
}

TEST(Progress, TheLongestUnderWayIsListedFirst)
{
    const kit::Progress::Work first("first");
    const kit::Progress::Work second("second");
    const auto underWay = kit::Progress::underWay();
    const auto firstAt = std::find(underWay.begin(), underWay.end(), "first for 0 s");
    const auto secondAt = std::find(underWay.begin(), underWay.end(), "second for 0 s");
    ASSERT_NE(firstAt, underWay.end());
    ASSERT_NE(secondAt, underWay.end());
    // first started earlier, so it is listed ahead even though both show 0 s.
    EXPECT_LT(firstAt, secondAt);
}

}
