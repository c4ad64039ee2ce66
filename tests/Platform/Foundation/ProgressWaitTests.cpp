#include "Foundation/ProgressWait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using kit::ProgressWait;

// A world the wait watches, moved by hand: a clock in seconds, a count of
// movements and what is under way. Each turn of the host's loop lets the
// clock run on by as much as the wait allows, or by `turnSeconds` when that
// is less, and then does what the case's turn does.
struct FakeWorld {
    double now = 0;
    std::uint64_t movements = 0;
    std::vector<std::string> underWay;
    double turnSeconds = 1;
    int turns = 0;

    ProgressWait::Watch watch()
    {
        return {.movements = [this] { return movements; },
                .underWay = [this] { return underWay; },
                .now = [this] { return now; }};
    }

    ProgressWait::Turn turn(const std::function<void()>& eachTurn = [] {})
    {
        return [this, eachTurn](double maxWaitSeconds) {
            EXPECT_GT(maxWaitSeconds, 0);
            now += std::min(turnSeconds, maxWaitSeconds);
            ++turns;
            eachTurn();
        };
    }
};

constexpr ProgressWait::Limits kLimits{.idleSeconds = 60, .capSeconds = 600};

TEST(ProgressWait, AConditionThatHoldsEndsTheWaitAndOneHoldingAlreadyCostsNoTurn)
{
    FakeWorld world;
    const ProgressWait wait("the list", kLimits, world.watch());

    EXPECT_TRUE(wait.until([] { return true; }, world.turn()));
    EXPECT_EQ(world.turns, 0);

    const auto result = wait.until([&] { return world.turns == 3; }, world.turn());
    EXPECT_TRUE(result) << result.failure;
    EXPECT_EQ(world.turns, 3);
}

// A machine so slow that each turn takes half the idle bound, but something
// moves on each: the wait goes on for ten times the bound.
TEST(ProgressWait, AWaitGoesOnPastTheIdleBoundWhileSomethingMoves)
{
    FakeWorld world;
    world.turnSeconds = 30;
    const ProgressWait wait("the reply", kLimits, world.watch());

    const auto result = wait.until([&] { return world.now >= 300; }, world.turn([&] { ++world.movements; }));

    EXPECT_TRUE(result) << result.failure;
    EXPECT_EQ(world.now, 300);
}

struct IdleCase {
    const char* name;
    std::vector<std::string> underWay;
    // When the one movement of the case comes (a reply), or never when negative.
    double movedAt;
    double expectedGiveUpAt;
    std::string expectedFailure;
};

void PrintTo(const IdleCase& idle, std::ostream* out)
{
    *out << idle.name;
}

class ProgressWaitIdleTest : public testing::TestWithParam<IdleCase> {};

TEST_P(ProgressWaitIdleTest, AWaitWithNothingMovingGivesUpAfterTheIdleBoundNamingWhatWasUnderWay)
{
    const IdleCase& idle = GetParam();
    FakeWorld world;
    world.underWay = idle.underWay;
    const ProgressWait wait("the order's outcome", kLimits, world.watch());

    const auto result = wait.until([] { return false; }, world.turn([&] {
        if (world.now == idle.movedAt)
            ++world.movements;
    }));

    EXPECT_FALSE(result);
    EXPECT_EQ(world.now, idle.expectedGiveUpAt) << "the wait gave up at another time";
    EXPECT_EQ(result.failure, idle.expectedFailure);
}

const IdleCase kIdleCases[] = {
    {"RequestsUnderWay",
     {"POST http://127.0.0.1:4000/index.php?d=api2&c=AwardUI&m=Exchange&IOS=ios for 60 s",
      "GET http://127.0.0.1:4000/pictures/1.png for 12 s"},
     -1,
     60,
     "gave up waiting for the order's outcome: nothing moved for 60 s; under way: "
     "POST http://127.0.0.1:4000/index.php?d=api2&c=AwardUI&m=Exchange&IOS=ios for 60 s; "
     "GET http://127.0.0.1:4000/pictures/1.png for 12 s"},
    {"NothingUnderWay", {}, -1, 60,
     "gave up waiting for the order's outcome: nothing moved for 60 s; nothing was under way"},
    {"AReplyMovesTheBound", {}, 50, 110,
     "gave up waiting for the order's outcome: nothing moved for 60 s; nothing was under way"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgressWaitIdleTest, testing::ValuesIn(kIdleCases),
                         [](const testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

TEST(ProgressWait, AWaitThatKeepsMovingWithoutEndGivesUpAtTheCap)
{
    FakeWorld world;
    world.turnSeconds = 7;
    world.underWay = {"a picture read"};
    const ProgressWait wait("the pictures", kLimits, world.watch());

    const auto result = wait.until([] { return false; }, world.turn([&] { ++world.movements; }));

    EXPECT_FALSE(result);
    EXPECT_EQ(world.now, 600);
    EXPECT_EQ(result.failure,
              "gave up waiting for the pictures: it did not happen within 600 s, though things kept moving; "
              "under way: a picture read");
}

}
