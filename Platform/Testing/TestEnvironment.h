#pragma once

#include "Foundation/Clock.h"
#include "Foundation/ProgressWait.h"
#include "Foundation/RunLoopMode.h"

#include <functional>
#include <memory>

// The world of one test: a virtual clock, a fresh main run loop, a fresh
// notification centre, and background queues that run on the test thread.
// Nothing in a test sleeps; the test moves time itself:
//
//   env.fastForwardBy(10.0);   // fires a 10-second time-out, in order
//   env.runUntilIdle();        // drains everything that is due now
//
// Work that another thread posts to the main loop (a network event from a
// real loopback server) is waited for with runUntil(condition), which pumps
// the loop without moving the virtual clock and gives up only once nothing
// has moved for a long while (ProgressWait: no reply arrived, no request
// ended, no background work done), so a loaded machine is never a failure,
// and a condition that will never hold a failed expectation, never a hang.
//
// One environment lives at a time, on the thread that runs the test; the
// main loop adopts that thread. On destruction it drops whatever work is
// left, empties the notification centre and returns to the real clock.
namespace kit {

class TestEnvironment {
public:
    // The virtual clock starts here: 14 November 2023, 22:13:20 UTC.
    static constexpr Clock::TimePoint kStartTime = 1700000000.0;

    // Work that keeps queueing more work without end (a block that posts
    // itself) is a fault of the test's subject; pumping gives up after this
    // many rounds and throws std::runtime_error instead of hanging.
    static constexpr int kMaxIdleRounds = 100000;
    // How close to the end of a fastForwardBy a fire date must be to count as due.
    static constexpr double kFireToleranceSeconds = 1e-6;

    TestEnvironment();
    ~TestEnvironment();

    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    static TestEnvironment* current();

    Clock::TimePoint now() const;

    // Runs everything due now: main-loop work of `mode`, main-queue blocks
    // and background blocks, until nothing is left.
    void runUntilIdle(Mode mode = Mode::Default);

    // Advances the virtual clock by `seconds` in steps, firing each timer and
    // delayed block at its own time and draining the queues after each. The
    // clock ends exactly `seconds` later.
    void fastForwardBy(double seconds, Mode mode = Mode::Default);

    // Pumps until `condition` holds, or until nothing has moved for
    // `idleSeconds` of real time; returns whether the condition holds. A
    // wait that gives up prints on the standard error what was still under
    // way.
    bool runUntil(const std::function<bool()>& condition, double idleSeconds = ProgressWait::kIdleSeconds,
                  Mode mode = Mode::Default);
};

}
