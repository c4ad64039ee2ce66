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
namespace kit {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> create(double intervalSeconds, bool repeats, Block block);

    void invalidate();
    bool isValid() const;
    bool repeats() const;
    double interval() const;
    Clock::TimePoint fireDate() const;

    // Used by RunLoop.
    void setFireDate(Clock::TimePoint date);
    void fire();

private:
    Timer(double intervalSeconds, bool repeats, Block block);

    double interval_;
    bool repeats_;
    Block block_;
    bool valid_ = true;
    Clock::TimePoint fireDate_ = 0;
};

}
