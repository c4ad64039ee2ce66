#pragma once

#include "Foundation/Clock.h"
#include "Graphics/Geometry.h"

#include <deque>

// Estimates how fast a finger moves from the places and times it was seen
// at. The speed is the straight line from the oldest sample of the last
// kWindowSeconds to the newest, divided by the time between them, in points
// per second: averaging over a short window steadies the jitter of single
// moves while still following a finger that speeds up or stops. A finger
// that rested longer than the window before its last sample has no speed.
// Two samples at the same moment count as one, the later place winning (a
// lift reported together with the last move). Fewer than two moments give
// no speed.
//
// Scroll views use it for the glide after a drag, pan gesture recognisers for
// velocityInView(), so both read a fling the same way.
namespace kit {

class VelocityTracker {
public:
    static constexpr double kWindowSeconds = 0.1;

    // Forgets every sample: the next one starts a new gesture.
    void reset();
    void addSample(Clock::TimePoint time, Point location);
    // In points per second, in the coordinates the samples were given in.
    Point velocity() const;

private:
    struct Sample {
        Clock::TimePoint time;
        Point location;
    };

    std::deque<Sample> samples_;
};

}
