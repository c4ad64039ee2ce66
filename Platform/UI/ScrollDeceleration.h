#pragma once

#include "Graphics/Geometry.h"

// How a scroll view's content glides on after the finger lifts. Each axis
// moves on its own: inside the content it slows down exponentially (the
// speed is multiplied by the deceleration rate every millisecond, 0.998 for
// the normal rate) and stops once slower than kStopVelocity; past an edge of
// a view that bounces it is pulled back to the edge by a critically damped
// spring, which never oscillates; a view that does not bounce stops dead at
// the edge. An axis that starts outside its range (content released while
// pulled) springs back at once.
//
// The motion is a pure function of the time steps it is given; the scroll
// view steps it from a timer.
namespace kit {

class ScrollDeceleration {
public:
    static constexpr double kNormalRate = 0.998;
    static constexpr double kFastRate = 0.99;
    // Points per second below which the content comes to rest.
    static constexpr double kStopVelocity = 5;
    // The spring's natural frequency, in radians per second: past an edge the
    // content comes back within about half a second.
    static constexpr double kSpringFrequency = 12;
    // How close to the edge, in points, a spring counts as settled.
    static constexpr double kSettleDistance = 0.25;

    struct Axis {
        double offset = 0;
        // Points per second, in the direction the offset grows.
        double velocity = 0;
        double minOffset = 0;
        double maxOffset = 0;
        bool bounces = true;
    };

    ScrollDeceleration(Axis x, Axis y, double ratePerMillisecond = kNormalRate);

    // Moves on by `seconds` and answers the new offset.
    Point step(double seconds);
    Point offset() const { return {x_.axis.offset, y_.axis.offset}; }
    Point velocity() const { return {x_.axis.velocity, y_.axis.velocity}; }
    bool isFinished() const { return x_.finished && y_.finished; }

    // How far a finger's pull of `overshoot` points past an edge moves the
    // content, in a view `dimension` points long: about half as far at
    // first, and never more than the dimension.
    static double rubberBand(double overshoot, double dimension);

private:
    struct Motion {
        Axis axis;
        bool springing = false;
        double springEdge = 0;
        bool finished = false;

        void start();
        void step(double seconds, double decay);
        void glide(double seconds, double decay);
        void spring(double seconds);
        void startSpring();
    };

    Motion x_;
    Motion y_;
    // The decay constant per second: the speed falls by e^(-decay × t).
    double decay_;
};

}
