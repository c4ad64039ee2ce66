/*
 * Checks TestEnvironment, which swaps the real clock for a virtual one starting at kStartTime
 * while it lives, then restores the real clock. fastForwardBy moves virtual time and fires delayed
 * work, timers and background dispatch in time order. runUntilIdle drains pending work and throws
 * if the work never ends. runUntil waits in real time for a condition without moving the clock.
 * Each environment starts empty, and leftovers from an earlier environment never run.
 */
#include "Testing/TestEnvironment.h"

#include "Foundation/Dispatch.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using kit::Clock;
using kit::Mode;
using kit::RunLoop;
using kit::TestEnvironment;
using kit::Timer;

TEST(TestEnvironment, FastForwardFiresEachDueItemAtItsOwnTime)
{
    TestEnvironment env;
    auto& loop = RunLoop::main();
    std::vector<std::pair<std::string, double>> fired;
    // Records each item's time relative to the start, so the expected times read as offsets.
    auto record = [&](std::string what) { fired.emplace_back(std::move(what), env.now() - TestEnvironment::kStartTime); };

    loop.perform([&] { record("delayed 3"); }, 3.0);
    // The timer fires once at 1 s. The work it queues runs at 1 + 2 = 3 s, after the item already
    // due at 3 s, and its background block runs at the timer's own time of 1 s.
    loop.addTimer(Timer::create(1.0, false, [&](Timer&) {
        record("timer 1");
        loop.perform([&] { record("delayed from timer"); }, 2.0);
        kit::dispatch::global([&] { record("background from timer"); });
    }), Mode::Default);
    // Due at 8 s, beyond the 5 s window, so it never appears.
    loop.perform([&] { record("beyond the window"); }, 8.0);

    env.fastForwardBy(5.0);

    const std::vector<std::pair<std::string, double>> expected = {
        {"timer 1", 1.0}, {"background from timer", 1.0}, {"delayed 3", 3.0}, {"delayed from timer", 3.0}};
    EXPECT_EQ(fired, expected);
    // The clock ends exactly at the window's end even though the last item fired at 3 s.
    EXPECT_EQ(env.now(), TestEnvironment::kStartTime + 5.0);
}

TEST(TestEnvironment, ForwardingInSmallStepsReachesADateComputedInOneGo)
{
    TestEnvironment env;
    bool ran = false;
    RunLoop::main().perform([&] { ran = true; }, 0.4);
    // Steps of 0.1 + 0.2 + 0.1 must reach the item due at 0.4 s, even though the sum is not exact
    // in binary floating point.
    env.fastForwardBy(0.1);
    env.fastForwardBy(0.2);
    EXPECT_FALSE(ran);
    env.fastForwardBy(0.1);
    EXPECT_TRUE(ran);
}

TEST(TestEnvironment, EachEnvironmentStartsFreshAndRestoresTheRealClock)
{
    EXPECT_EQ(TestEnvironment::current(), nullptr);
    bool leftoverRan = false;
    auto owner = std::make_shared<int>(0);
    {
        TestEnvironment env;
        EXPECT_EQ(TestEnvironment::current(), &env);
        EXPECT_TRUE(Clock::isVirtual());
        EXPECT_EQ(env.now(), TestEnvironment::kStartTime);
        RunLoop::main().perform([&] { leftoverRan = true; });
        kit::dispatch::global([&] { leftoverRan = true; });
        // Leaves a run-loop block, a background block and an observer behind, none of which may
        // act in a later environment.
        kit::NotificationCenter::defaultCenter().addObserver(owner, "Leftover", [&](const kit::Notification&) {
            leftoverRan = true;
        });
    }
    EXPECT_EQ(TestEnvironment::current(), nullptr);
    EXPECT_FALSE(Clock::isVirtual());

    TestEnvironment env;
    kit::NotificationCenter::defaultCenter().post("Leftover");
    env.runUntilIdle();
    EXPECT_FALSE(leftoverRan);
}

TEST(TestEnvironment, RunUntilWaitsForAPostFromAnotherThreadWithoutMovingTheClock)
{
    TestEnvironment env;
    std::promise<void> loopIsWaiting;
    bool delivered = false;
    // The thread posts to the main queue only once runUntil has started evaluating its condition.
    std::thread networkThread([&] {
        loopIsWaiting.get_future().wait();
        kit::dispatch::main([&] { delivered = true; });
    });

    bool asked = false;
    bool arrived = env.runUntil([&] {
        // The first evaluation releases the thread, exactly once.
        if (!std::exchange(asked, true))
            loopIsWaiting.set_value();
        return delivered;
    });
    networkThread.join();

    EXPECT_TRUE(arrived);
    // Waiting for the post took real time but moved the virtual clock by nothing.
    EXPECT_EQ(env.now(), TestEnvironment::kStartTime);
}

TEST(TestEnvironment, RunUntilGivesUpAtItsRealTimeBound)
{
    TestEnvironment env;
    // A real-time bound of zero gives up at once.
    EXPECT_FALSE(env.runUntil([] { return false; }, 0.0));
}

TEST(TestEnvironment, WorkThatRequeuesItselfForeverFailsInsteadOfHanging)
{
    TestEnvironment env;
    // Each run queues itself again, so runUntilIdle has to throw instead of looping forever.
    std::function<void()> again = [&] { RunLoop::main().perform(again); };
    RunLoop::main().perform(again);
    EXPECT_THROW(env.runUntilIdle(), std::runtime_error);
}

}
