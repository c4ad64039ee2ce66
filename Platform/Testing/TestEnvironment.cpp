/*
 * Sets up and tears down the test world: the clock switches to virtual time, background work is
 * held for the test thread, and the main run loop and notification centre are reset. runUntilIdle
 * drains main-loop and held background work in alternation. fastForwardBy jumps the virtual clock
 * from one fire date to the next, and runUntil waits in real time for work posted from other
 * threads. A file-scope pointer makes the one live environment reachable through current().
 */
#include "Testing/TestEnvironment.h"

#include "Foundation/Dispatch.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <iostream>
#include <stdexcept>

namespace kit {

namespace {

TestEnvironment* liveEnvironment = nullptr;

void resetSharedInstances()
{
    RunLoop::main().reset();
    NotificationCenter::defaultCenter().reset();
}

}

TestEnvironment::TestEnvironment()
{
    // A second live environment would share and reset the same global clock and queues.
    assert(!liveEnvironment);
    liveEnvironment = this;
    Clock::useVirtual(kStartTime);
    dispatch::holdBackgroundWork();
    resetSharedInstances();
}

TestEnvironment::~TestEnvironment()
{
    resetSharedInstances();
    dispatch::releaseBackgroundWork();
    Clock::useReal();
    liveEnvironment = nullptr;
}

TestEnvironment* TestEnvironment::current()
{
    return liveEnvironment;
}

Clock::TimePoint TestEnvironment::now() const
{
    return Clock::now();
}

void TestEnvironment::runUntilIdle(Mode mode)
{
    auto& loop = RunLoop::main();
    for (int round = 0; round < kMaxIdleRounds; ++round) {
        bool ranLoopWork = loop.runMode(mode, Clock::now());
        // Background blocks may post to the main loop, and main-loop work may queue background
        // blocks, so a round is idle only when neither ran anything.
        bool ranBackgroundWork = dispatch::runHeldBackgroundWork() > 0;
        if (!ranLoopWork && !ranBackgroundWork)
            return;
    }
    throw std::runtime_error("TestEnvironment: queued work keeps queueing more work");
}

void TestEnvironment::fastForwardBy(double seconds, Mode mode)
{
    const Clock::TimePoint end = Clock::now() + seconds;
    runUntilIdle(mode);
    Clock::TimePoint next;
    // Virtual time is a double of seconds since 1970, good to a fraction of a
    // microsecond: forwarding 0.1 + 0.2 + 0.1 may end an ulp short of a date
    // computed as start + 0.4. Work due within the tolerance counts as due.
    while (RunLoop::main().nextFireDate(mode, next) && next <= end + kFireToleranceSeconds) {
        // The max keeps the clock from going back when a fire date has already passed, such as one
        // just inside the tolerance.
        Clock::advanceVirtualTo(std::max(next, Clock::now()));
        runUntilIdle(mode);
    }
    // When no work is due before the end, the clock still lands exactly on `end`. For example, a
    // 10-second forward with one timer at 3 seconds stops at 3 and then jumps to 10.
    if (Clock::now() < end)
        Clock::advanceVirtualTo(end);
    runUntilIdle(mode);
}

bool TestEnvironment::runUntil(const std::function<bool()>& condition, double idleSeconds, Mode mode)
{
    runUntilIdle(mode);
    const ProgressWait wait("a condition of the test", {.idleSeconds = idleSeconds});
    const auto result = wait.until(condition, [this, mode](double maxWaitSeconds) {
        // Sleeps in real time until another thread posts to the loop or the wait's slice ends,
        // then drains what came. The virtual clock stays where it is.
        RunLoop::main().waitForPost(mode, std::chrono::steady_clock::now() +
                                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(maxWaitSeconds)));
        runUntilIdle(mode);
    });
    if (!result)
        std::cerr << "TestEnvironment: " << result.failure << '\n';
    return static_cast<bool>(result);
}

}
