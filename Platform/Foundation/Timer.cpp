#include "Foundation/Timer.h"

#include <algorithm>
#include <cmath>

namespace kit {

std::shared_ptr<Timer> Timer::create(double intervalSeconds, bool repeats, Block block)
{
    return std::make_shared<Timer>(Token{}, intervalSeconds, repeats, std::move(block));
}

Timer::Timer(Token, double intervalSeconds, bool repeats, Block block)
    : interval_(repeats ? std::max(intervalSeconds, kMinimumRepeatIntervalSeconds)
                        : std::max(intervalSeconds, 0.0))
    , repeats_(repeats)
    , block_(std::move(block))
    , fireDate_(Clock::now() + interval_)
{
}

void Timer::invalidate()
{
    valid_ = false;
    block_ = nullptr;
}

bool Timer::isValid() const
{
    return valid_;
}

bool Timer::repeats() const
{
    return repeats_;
}

double Timer::interval() const
{
    return interval_;
}

Clock::TimePoint Timer::fireDate() const
{
    return fireDate_;
}

void Timer::setFireDate(Clock::TimePoint date)
{
    fireDate_ = date;
}

void Timer::fire()
{
    if (!valid_)
        return;
    if (block_) {
        // The block may invalidate this timer, which empties block_; it runs
        // from a local copy so that it is never destroyed while it runs, and
        // the timer itself stays alive until the block returns.
        auto self = shared_from_this();
        Block block = block_;
        block(*this);
    }
    if (!repeats_)
        invalidate();
}

Clock::TimePoint Timer::nextFireDateAfter(Clock::TimePoint now) const
{
    Clock::TimePoint next = fireDate_ + interval_;
    if (next <= now) {
        double missedTicks = std::floor((now - fireDate_) / interval_);
        next = fireDate_ + (missedTicks + 1) * interval_;
    }
    // Rounding may leave the sum on `now`; a tick always lies in the future.
    if (next <= now)
        next = now + interval_;
    return next;
}

}
