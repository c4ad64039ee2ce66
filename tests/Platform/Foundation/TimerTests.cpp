/*
 * Runs timers on the main run loop through a TestEnvironment whose virtual clock is advanced by
 * fastForwardBy and runUntilIdle, so fire times compare exactly. It covers a one-shot firing at
 * its interval boundary, a repeating timer that falls behind while the loop runs only in tracking
 * mode, and a timer that invalidates itself from its own block.
 */
#include "Foundation/Timer.h"

#include "Foundation/RunLoop.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kit::Mode;
using kit::RunLoop;
using kit::TestEnvironment;
using kit::Timer;

TEST(Timer, OneShotFiresAtItsIntervalInVirtualTime)
{
    struct Case {
        double forwardSeconds;
        int expectedFires;
    };
    // 9.999 stays just short of the 10-second interval; 35 shows that a one-shot fires once
    // however far time runs past it.
    for (const auto& testCase : std::vector<Case>{{9.999, 0}, {10.0, 1}, {35.0, 1}}) {
        SCOPED_TRACE(testCase.forwardSeconds);
        TestEnvironment env;
        std::vector<double> fireTimes;
        auto timer = Timer::create(10.0, false, [&](Timer&) { fireTimes.push_back(env.now()); });
        RunLoop::main().addTimer(timer, Mode::Default);

        env.fastForwardBy(testCase.forwardSeconds);

        ASSERT_EQ(static_cast<int>(fireTimes.size()), testCase.expectedFires);
        if (testCase.expectedFires == 1) {
            EXPECT_EQ(fireTimes[0], TestEnvironment::kStartTime + 10.0);
            EXPECT_FALSE(timer->isValid());
        }
        EXPECT_EQ(env.now(), TestEnvironment::kStartTime + testCase.forwardSeconds);
    }
}

TEST(Timer, RepeatingTimerThatFellBehindFiresOnceAndKeepsItsPhase)
{
    TestEnvironment env;
    std::vector<double> fireOffsets;
    auto timer = Timer::create(1.0, true, [&](Timer&) { fireOffsets.push_back(env.now() - TestEnvironment::kStartTime); });
    RunLoop::main().addTimer(timer, Mode::Default);

    env.fastForwardBy(2.0);
    EXPECT_EQ(fireOffsets, (std::vector<double>{1.0, 2.0}));

    // A drag holds the loop in tracking mode for 3.5 seconds.
    env.fastForwardBy(3.5, Mode::Tracking);
    EXPECT_EQ(fireOffsets.size(), 2u);

    env.runUntilIdle();
    // After tracking mode the timer has been due since offset 3, yet it fires once, at 5.5, not
    // once per missed second.
    EXPECT_EQ(fireOffsets, (std::vector<double>{1.0, 2.0, 5.5}));

    env.fastForwardBy(0.5);
    // The next fire is at 6.0, not 6.5, so the schedule keeps the whole-second phase set at
    // creation.
    EXPECT_EQ(fireOffsets, (std::vector<double>{1.0, 2.0, 5.5, 6.0}));
    EXPECT_TRUE(timer->isValid());
}

TEST(Timer, InvalidatingInsideItsOwnBlockStopsItAndReleasesTheBlock)
{
    TestEnvironment env;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    int fires = 0;
    RunLoop::main().addTimer(Timer::create(1.0, true, [&fires, captured](Timer& timer) {
        if (++fires == 3)
            timer.invalidate();
        ++*captured;
    }), Mode::Common);
    // Dropping the local pointer leaves the timer's block as the only owner, so the expired watch
    // below shows the block was released.
    captured.reset();

    env.fastForwardBy(10.0);

    EXPECT_EQ(fires, 3);
    EXPECT_TRUE(watch.expired());
    kit::Clock::TimePoint next;
    EXPECT_FALSE(RunLoop::main().nextFireDate(Mode::Default, next));
}

}
