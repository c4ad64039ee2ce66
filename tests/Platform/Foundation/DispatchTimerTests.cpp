/*
 * Checks dispatch timers on the test environment's virtual clock. A timer does nothing until
 * resumed; it then fires after its start delay and again every interval. It stops when cancelled
 * by its owner or by its own handler, or when its last reference is dropped.
 */
#include "Foundation/DispatchTimer.h"

#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using kit::TestEnvironment;
using kit::dispatch::DispatchTimer;

TEST(DispatchTimer, FiresAtOnceThenEveryIntervalOnTheVirtualClockUntilCancelled)
{
    TestEnvironment env;
    std::vector<double> ticks;
    // Each tick records the virtual time elapsed since the environment's start, so expected values
    // are plain offsets in seconds.
    auto timer = DispatchTimer::create(0, 1.0, [&] { ticks.push_back(kit::Clock::now() - TestEnvironment::kStartTime); });
    env.runUntilIdle();
    EXPECT_TRUE(ticks.empty()) << "nothing ticks before resume";

    timer->resume();
    env.runUntilIdle();
    EXPECT_EQ(ticks, (std::vector<double>{0}));

    env.fastForwardBy(3.0);
    // Fast-forwarding three seconds past the first tick adds ticks at 1, 2 and 3.
    EXPECT_EQ(ticks, (std::vector<double>{0, 1, 2, 3}));

    timer->cancel();
    env.fastForwardBy(5.0);
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_TRUE(timer->isCancelled());
}

TEST(DispatchTimer, WaitsForTheStartDelayAndMayBeCancelledByItsOwnHandler)
{
    TestEnvironment env;
    int ticks = 0;
    std::shared_ptr<DispatchTimer> timer;
    timer = DispatchTimer::create(0.5, 1.0, [&] {
        if (++ticks == 2)
            timer->cancel();
    });
    timer->resume();
    env.fastForwardBy(0.4);
    EXPECT_EQ(ticks, 0);
    env.fastForwardBy(10.0);
    EXPECT_EQ(ticks, 2);
}

TEST(DispatchTimer, DroppingTheTimerCancelsATickAlreadyQueued)
{
    TestEnvironment env;
    int ticks = 0;
    auto timer = DispatchTimer::create(0, 1.0, [&] { ++ticks; });
    timer->resume();
    // The first tick's handler is queued for the global queue by the loop's
    // first turn, and the timer goes away before the queue runs it.
    kit::RunLoop::main().runMode(kit::Mode::Default, kit::Clock::now());
    // Dropping the only reference here must stop the handler already handed to the global queue.
    timer.reset();
    env.fastForwardBy(3.0);
    EXPECT_EQ(ticks, 0);
}

}
