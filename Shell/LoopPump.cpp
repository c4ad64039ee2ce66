#include "LoopPump.h"

#include "Foundation/Clock.h"
#include "Foundation/Dispatch.h"
#include "Foundation/RunLoop.h"
#include "UI/RunLoopTracking.h"

#include <algorithm>
#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point realDeadlineIn(double seconds)
{
    return SteadyClock::now() +
           std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

// Runs due work until none is left or the deadline passed.
void runDueWorkUntil(SteadyClock::time_point deadline)
{
    auto& loop = kit::RunLoop::main();
    while (SteadyClock::now() < deadline) {
        const bool ranLoopWork = loop.runMode(kit::RunLoopTracking::mode(), kit::Clock::now());
        const bool ranBackgroundWork = kit::dispatch::runHeldBackgroundWork() > 0;
        if (!ranLoopWork && !ranBackgroundWork)
            return;
    }
}

// When the loop should look for work again, never past `deadline`: when its
// next timer or delayed block is due under the real clock; only when woken
// under the virtual clock, where time moves only when a test moves it.
SteadyClock::time_point nextLook(SteadyClock::time_point deadline)
{
    kit::Clock::TimePoint fireDate;
    if (kit::Clock::isVirtual() || !kit::RunLoop::main().nextFireDate(kit::RunLoopTracking::mode(), fireDate))
        return deadline;
    return std::min(deadline, realDeadlineIn(fireDate - kit::Clock::now()));
}

// Waits for work until the next look, at most until `deadline`, and runs
// what is due then. Waiting here rather than inside runMode, which sleeps
// through a wake-up that brings no work of the loop's own: work held back
// for a test (a picture read the condition's layout asked for) wakes the
// loop and runs on this turn.
void turnUntil(SteadyClock::time_point deadline)
{
    kit::RunLoop::main().waitForPost(kit::RunLoopTracking::mode(), nextLook(deadline));
    runDueWorkUntil(deadline);
}

}

kit::ProgressWait::Result LoopPump::waitFor(const std::string& waitingFor, const std::function<bool()>& condition,
                                            kit::ProgressWait::Limits limits)
{
    runDueWorkUntil(realDeadlineIn(limits.idleSeconds));
    return kit::ProgressWait(waitingFor, limits).until(condition, [](double maxWaitSeconds) {
        turnUntil(realDeadlineIn(maxWaitSeconds));
    });
}

bool LoopPump::runUntil(const std::function<bool()>& condition, double realSeconds)
{
    const auto deadline = realDeadlineIn(realSeconds);
    runDueWorkUntil(deadline);
    while (!condition()) {
        if (SteadyClock::now() >= deadline)
            return false;
        turnUntil(deadline);
    }
    return true;
}
