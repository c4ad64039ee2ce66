/*
 * Checks the main run loop. Blocks and timers are scheduled in a mode, a turn runs only those of
 * its current mode, and Common work runs in every mode. Work queued during a turn waits for the
 * next turn, turn-end observers run only after turns that did work, reset drops everything, and a
 * wake hook hears each call that may give the loop work. The last two tests use the real clock,
 * where the loop sleeps until a post or a timer wakes it.
 */
#include "Foundation/RunLoop.h"

#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::Mode;
using kit::RunLoop;
using kit::TestEnvironment;
using kit::Timer;

// Names a mode for trace output; the final return covers values outside the enum.
const char* modeName(Mode mode)
{
    switch (mode) {
    case Mode::Default:
        return "Default";
    case Mode::Tracking:
        return "Tracking";
    case Mode::Common:
        return "Common";
    }
    return "?";
}

TEST(RunLoop, OnlyWorkOfTheCurrentModeRuns)
{
    struct Case {
        Mode running;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {Mode::Default, {"Default block", "Common block", "Default timer", "Common timer"}},
        {Mode::Tracking, {"Tracking block", "Common block", "Tracking timer", "Common timer"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(modeName(testCase.running));
        TestEnvironment env;
        std::vector<std::string> ran;
        for (Mode scheduled : {Mode::Default, Mode::Tracking, Mode::Common}) {
            std::string name = modeName(scheduled);
            // Each mode gets a timer due after one second and a block with no delay, so one second
            // of fast-forward makes both due.
            RunLoop::main().addTimer(Timer::create(1.0, false, [&ran, name](Timer&) { ran.push_back(name + " timer"); }),
                                     scheduled);
            RunLoop::main().perform([&ran, name] { ran.push_back(name + " block"); }, 0, scheduled);
        }
        env.fastForwardBy(1.0, testCase.running);
        // The expected order puts blocks ahead of timers, each group in scheduling order, and
        // leaves out the other mode's items.
        EXPECT_EQ(ran, testCase.expected);
    }
}

TEST(RunLoop, DefaultWorkWaitsWhileTrackingAndRunsOnReturn)
{
    TestEnvironment env;
    auto& loop = RunLoop::main();
    std::vector<std::string> ran;
    loop.addTimer(Timer::create(2.0, false, [&](Timer&) { ran.push_back("toast dismissed"); }), Mode::Default);
    loop.perform([&] { ran.push_back("reload"); }, 0, Mode::Default);
    loop.perform([&] {
        ran.push_back("image decoded");
        // A Common block running in a Tracking turn sees Tracking as the current mode.
        EXPECT_EQ(RunLoop::main().currentMode(), Mode::Tracking);
    }, 0, Mode::Common);

    env.fastForwardBy(5.0, Mode::Tracking);
    // Five seconds in Tracking mode pass the toast timer's two-second due time, yet neither
    // Default item runs.
    EXPECT_EQ(ran, (std::vector<std::string>{"image decoded"}));

    env.runUntilIdle(Mode::Default);
    // Back in Default mode, both held items run, and the loop's mode stays Default afterwards.
    EXPECT_EQ(ran, (std::vector<std::string>{"image decoded", "toast dismissed", "reload"}));
    EXPECT_EQ(loop.currentMode(), Mode::Default);
}

TEST(RunLoop, BlockQueuedDuringATurnRunsOnTheNextTurnInOrder)
{
    TestEnvironment env;
    auto& loop = RunLoop::main();
    std::vector<int> ran;
    loop.perform([&] {
        ran.push_back(1);
        loop.perform([&] { ran.push_back(3); });
        loop.perform([&] { ran.push_back(4); });
    });
    loop.perform([&] { ran.push_back(2); });

    // The second argument is a deadline; passing the current time keeps the loop from waiting for
    // later work. The return value says whether the turn ran anything.
    EXPECT_TRUE(loop.runMode(Mode::Default, env.now()));
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(loop.runMode(Mode::Default, env.now()));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    // Both queued generations have run, so a further turn finds nothing and returns false.
    EXPECT_FALSE(loop.runMode(Mode::Default, env.now()));
}

TEST(RunLoop, TurnEndObserversRunAfterBusyTurnsOnly)
{
    TestEnvironment env;
    auto& loop = RunLoop::main();
    std::vector<std::string> events;
    loop.addTurnEndObserver([&] { events.push_back("turn end"); });

    // An idle turn reports false and does not call the observer.
    EXPECT_FALSE(loop.runMode(Mode::Default, env.now()));
    EXPECT_TRUE(events.empty());

    loop.perform([&] { events.push_back("a"); });
    loop.perform([&] { events.push_back("b"); });
    loop.runMode(Mode::Default, env.now());
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "turn end"}));
}

TEST(RunLoop, ResetDropsWorkAndInvalidatesTimers)
{
    TestEnvironment env;
    auto& loop = RunLoop::main();
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    auto timer = Timer::create(1.0, true, [captured](Timer&) { ++*captured; });
    loop.addTimer(timer, Mode::Common);
    loop.perform([captured] { ++*captured; }, 3.0);
    captured.reset();

    loop.reset();
    // reset invalidates the timer the test still holds and destroys the queued block and the
    // timer's handler, releasing their captures.
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(watch.expired());
    kit::Clock::TimePoint next;
    EXPECT_FALSE(loop.nextFireDate(Mode::Default, next));
}

TEST(RunLoop, WakeHookHearsEverythingThatMayGiveTheLoopWorkUntilReset)
{
    TestEnvironment env;
    auto& loop = RunLoop::main();
    std::atomic<int> wakes{0};
    loop.setWakeHook([&] { ++wakes; });

    loop.perform([] {});
    loop.perform([] {}, 2.0);
    loop.addTimer(Timer::create(1.0, false, [](Timer&) {}), Mode::Default);
    loop.wakeUp();
    std::thread([&] { loop.perform([] {}); }).join();
    // Five calls, each counted once: a plain block, a delayed block, a timer, an explicit wakeUp
    // and a block posted from another thread.
    EXPECT_EQ(wakes, 5);

    loop.runMode(Mode::Default, env.now());
    // Running a turn does not itself call the hook.
    EXPECT_EQ(wakes, 5);

    loop.reset();
    loop.perform([] {});
    // reset removes the hook along with the work.
    EXPECT_EQ(wakes, 5);
}

// The real-clock loop, outside a test environment: it sleeps on its
// condition variable and wakes for a post from another thread or a timer.
class RealClockRunLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::Clock::useReal();
        // Resetting in both SetUp and TearDown keeps blocks and timers from other tests out of
        // these real-clock runs and leaves none behind.
        RunLoop::main().reset();
    }
    void TearDown() override { RunLoop::main().reset(); }
};

TEST_F(RealClockRunLoop, PostFromAnotherThreadStopsRun)
{
    auto& loop = RunLoop::main();
    std::vector<int> ran;
    std::thread poster([&] {
        for (int index = 0; index < 100; ++index)
            loop.perform([&ran, index] { ran.push_back(index); });
        loop.perform([&] { loop.stop(); });
    });
    // run returns only when the final posted block calls stop, so all 100 earlier blocks have run
    // in posting order.
    loop.run();
    poster.join();

    std::vector<int> expected;
    for (int index = 0; index < 100; ++index)
        expected.push_back(index);
    EXPECT_EQ(ran, expected);
}

TEST_F(RealClockRunLoop, WaitsForTheNextTimerBeforeTheDeadline)
{
    constexpr double kShortIntervalSeconds = 0.002;
    auto& loop = RunLoop::main();
    bool fired = false;
    loop.addTimer(Timer::create(kShortIntervalSeconds, false, [&](Timer&) { fired = true; }), Mode::Default);

    // With a deadline a minute away, the loop sleeps until the 2 ms timer is due and fires it.
    EXPECT_TRUE(loop.runMode(Mode::Default, kit::Clock::now() + 60.0));
    EXPECT_TRUE(fired);
}

}
