/*
 * Switches the whole process between system time and a virtual time held in atomics.
 */
#include "Foundation/Clock.h"

#include <atomic>
#include <chrono>

namespace kit {

namespace {

std::atomic<bool> virtualMode{false};
std::atomic<double> virtualNow{0};

}

Clock::TimePoint Clock::now()
{
    if (virtualMode.load())
        return virtualNow.load();
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

void Clock::useVirtual(TimePoint start)
{
    virtualNow.store(start);
    // The time is stored before the mode is switched on, so a reader that sees virtual mode also
    // finds the start value.
    virtualMode.store(true);
}

void Clock::useReal()
{
    virtualMode.store(false);
}

bool Clock::isVirtual()
{
    return virtualMode.load();
}

void Clock::advanceVirtual(double seconds)
{
    double current = virtualNow.load();
    // A failed exchange reloads current, so concurrent advances add up and none is lost.
    while (!virtualNow.compare_exchange_weak(current, current + seconds)) {
    }
}

void Clock::advanceVirtualTo(TimePoint date)
{
    double current = virtualNow.load();
    // Stops once current reaches date: with current 10 and date 5, time stays at 10.
    while (current < date && !virtualNow.compare_exchange_weak(current, date)) {
    }
}

}
