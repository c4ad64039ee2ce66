/*
 * Checks GuessCountdown in two parts. First, its text helper formats a count of seconds as hours,
 * minutes and seconds, with two-digit minutes and seconds and hours that can pass 99. Second, the
 * countdown reports the remaining seconds at once, then on each tick, and calls its close callback
 * once the count is spent. Fractional counts are truncated, and zero or negative counts close at
 * once. Reporting stops when the countdown is cancelled or when its last owner drops it.
 */
#include "ActivityCentre/GuessCountdown.h"

#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(GuessCountdownTextTest, WritesHoursMinutesAndSecondsWithALeadingZeroBelowTen)
{
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {
        {3725, "01:02:05"}, {36000, "10:00:00"}, {59, "00:00:59"}, {60, "00:01:00"},
        {0, "00:00:00"},    {86399, "23:59:59"}, {360000, "100:00:00"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.seconds);
        EXPECT_EQ(GuessCountdown::text(test.seconds), test.text);
    }
}

class GuessCountdownTest : public ::testing::Test {
protected:
    kit::TestEnvironment env;
    std::vector<std::string> shown;

    std::shared_ptr<GuessCountdown> start(double seconds)
    {
        // Records each tick as formatted text and the close as "closed", so that one vector shows
        // the order of both callbacks.
        return GuessCountdown::start(
            seconds, [this](int left) { shown.push_back(GuessCountdown::text(left)); },
            [this] { shown.emplace_back("closed"); });
    }
};

TEST_F(GuessCountdownTest, TicksAtOnceThenEverySecondAndClosesWhenTheCountIsSpent)
{
    struct Case {
        double seconds;
        std::vector<std::vector<std::string>> bySecond;
    };
    // Each inner list is what has been shown after that many ticks. Starting from 2.9 shows
    // 00:00:02 first, and 0 or -5 report "closed" once and nothing more.
    const Case cases[] = {
        {3, {{"00:00:03"}, {"00:00:03", "00:00:02"}, {"00:00:03", "00:00:02", "00:00:01"},
             {"00:00:03", "00:00:02", "00:00:01", "closed"}}},
        {2.9, {{"00:00:02"}, {"00:00:02", "00:00:01"}, {"00:00:02", "00:00:01", "closed"}}},
        {0, {{"closed"}, {"closed"}}},
        {-5, {{"closed"}, {"closed"}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.seconds);
        shown.clear();
        const auto countdown = start(test.seconds);
        env.runUntilIdle();
        for (const auto& expected : test.bySecond) {
            EXPECT_EQ(shown, expected);
            // Advancing exactly one tick between checks lines each inner list up with a single
            // callback.
            env.fastForwardBy(GuessCountdown::kTickSeconds);
        }
    }
}

TEST_F(GuessCountdownTest, NothingRunsOnceCancelledOrDropped)
{
    auto countdown = start(100);
    env.runUntilIdle();
    ASSERT_EQ(shown, (std::vector<std::string>{"00:01:40"}));
    env.fastForwardBy(GuessCountdown::kTickSeconds);
    countdown->cancel();
    env.fastForwardBy(5);
    EXPECT_EQ(shown, (std::vector<std::string>{"00:01:40", "00:01:39"}));

    // The cancelled countdown wrote two entries. The new one adds its first tick, making three,
    // and resetting the pointer must stop any further entries.
    auto dropped = start(100);
    env.runUntilIdle();
    dropped.reset();
    env.fastForwardBy(5);
    EXPECT_EQ(shown.size(), 3u) << "dropping the countdown ends it";
}

}
