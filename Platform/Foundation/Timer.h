#pragma once

#include "Foundation/Clock.h"

#include <functional>
#include <memory>

// A one-shot or repeating timer. It does nothing until a RunLoop schedules it
// in a mode; it then fires on the loop's thread whenever the loop runs in that
// mode and the fire date has passed. A repeating timer that fell behind (for
// example while the loop was tracking a drag) fires once and skips the ticks it
// missed. The loop holds a scheduled timer until it is invalidated or, for a
// one-shot timer, has fired; the block captures whatever it needs (weakly where
// the platform's timer does not retain its target).
//
// The first fire date is the creation time plus the interval. A timer is used
// on the thread of the loop it is scheduled on; invalidate() releases the
// block (and what it captured) at once, also from inside the block itself.
namespace kit {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;

    // Repeating timers tick at least this far apart, so that a zero interval
    // cannot make a loop turn that never ends.
    static constexpr double kMinimumRepeatIntervalSeconds = 0.0001;

    static std::shared_ptr<Timer> create(double intervalSeconds, bool repeats, Block block);

    void invalidate();
    bool isValid() const;
    bool repeats() const;
    double interval() const;
    Clock::TimePoint fireDate() const;

    // Used by RunLoop.
    void setFireDate(Clock::TimePoint date);
    // Runs the block now (when valid); a one-shot timer is then invalid.
    void fire();
    // The next fire date of a repeating timer that fired at time `now`: one
    // interval after the last tick, past `now`, skipping the ticks it missed.
    Clock::TimePoint nextFireDateAfter(Clock::TimePoint now) const;

private:
    // Lets create() use std::make_shared while no one else can construct.
    struct Token {
        explicit Token() = default;
    };

public:
    Timer(Token, double intervalSeconds, bool repeats, Block block);

private:

    double interval_;
    bool repeats_;
    Block block_;
    bool valid_ = true;
    Clock::TimePoint fireDate_ = 0;
};

}
