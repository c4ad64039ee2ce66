#include "LoopPump.h"

#include "Foundation/Clock.h"
#include "Foundation/Dispatch.h"
#include "Foundation/RunLoop.h"
#include "UI/RunLoopTracking.h"

#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point realDeadlineIn(double seconds)
{
    return SteadyClock::now() +
           std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

double secondsUntil(SteadyClock::time_point deadline)
{
    return std::chrono::duration<double>(deadline - SteadyClock::now()).count();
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

}

bool LoopPump::runUntil(const std::function<bool()>& condition, double realSeconds)
{
    const auto deadline = realDeadlineIn(realSeconds);
    auto& loop = kit::RunLoop::main();
    while (true) {
        runDueWorkUntil(deadline);
        if (condition())
            return true;
        const double remaining = secondsUntil(deadline);
        if (remaining <= 0)
            return false;
        if (kit::Clock::isVirtual())
            loop.waitForPost(kit::RunLoopTracking::mode(), deadline);
        else
            loop.runMode(kit::RunLoopTracking::mode(), kit::Clock::now() + remaining);
    }
}
