/*
 * The constructor turns the per-millisecond rate into a per-second decay constant and settles each
 * axis's starting state. step then advances both Motions by the same non-negative time and returns
 * their combined offset. Each Motion either glides, integrating the exponential slowdown exactly,
 * or springs, re-solving the damped motion from the current offset and velocity on every step. A
 * glide that leaves the range either hands its overshot position to the spring or clamps and
 * finishes.
 */
#include "UI/ScrollDeceleration.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr double kMillisecondsPerSecond = 1000;
// How strongly a pull past an edge is damped, as the platform's feel has it.
constexpr double kRubberBandFactor = 0.55;

}

ScrollDeceleration::ScrollDeceleration(Axis x, Axis y, double ratePerMillisecond)
    : x_{x}, y_{y}, decay_(-kMillisecondsPerSecond * std::log(std::clamp(ratePerMillisecond, 0.5, 0.99999)))
{
    x_.start();
    y_.start();
}

Point ScrollDeceleration::step(double seconds)
{
    // A negative step is treated as no time, so the motion never runs backwards.
    const double dt = std::max(0.0, seconds);
    x_.step(dt, decay_);
    y_.step(dt, decay_);
    return offset();
}

double ScrollDeceleration::rubberBand(double overshoot, double dimension)
{
    if (dimension <= 0 || overshoot <= 0) {
        return 0;
    }
    // With a dimension of 100, an overshoot of 100 moves the content 100 × (1 − 1/1.55) ≈ 35.5
    // points.
    return (1 - 1 / (overshoot * kRubberBandFactor / dimension + 1)) * dimension;
}

void ScrollDeceleration::Motion::start()
{
    // A range whose maximum lies below its minimum collapses to the minimum, because std::clamp
    // needs the lower bound first.
    axis.maxOffset = std::max(axis.minOffset, axis.maxOffset);
    const bool outside = axis.offset < axis.minOffset || axis.offset > axis.maxOffset;
    if (outside) {
        if (axis.bounces) {
            startSpring();
        } else {
            axis.offset = std::clamp(axis.offset, axis.minOffset, axis.maxOffset);
            axis.velocity = 0;
        }
    }
    finished = !springing && std::abs(axis.velocity) < kStopVelocity;
    if (finished) {
        axis.velocity = 0;
    }
}

void ScrollDeceleration::Motion::step(double seconds, double decay)
{
    if (finished) {
        return;
    }
    if (springing) {
        spring(seconds);
    } else {
        glide(seconds, decay);
    }
}

void ScrollDeceleration::Motion::glide(double seconds, double decay)
{
    const double fall = std::exp(-decay * seconds);
    // This is the exact integral of the decaying speed over the step. At 1000 points per second
    // with decay 2.002, a 1/60 s step moves about 16.4 points.
    const double next = axis.offset + axis.velocity / decay * (1 - fall);
    axis.velocity *= fall;
    if (next < axis.minOffset || next > axis.maxOffset) {
        if (axis.bounces) {
            // The overshot offset and the already decayed speed become the spring's starting state
            // for the next step.
            axis.offset = next;
            startSpring();
            return;
        }
        axis.offset = std::clamp(next, axis.minOffset, axis.maxOffset);
        axis.velocity = 0;
        finished = true;
        return;
    }
    axis.offset = next;
    if (std::abs(axis.velocity) < kStopVelocity) {
        axis.velocity = 0;
        finished = true;
    }
}

void ScrollDeceleration::Motion::startSpring()
{
    springing = true;
    springEdge = axis.offset < axis.minOffset ? axis.minOffset : axis.maxOffset;
}

void ScrollDeceleration::Motion::spring(double seconds)
{
    // x(t) = (x0 + (v0 + w x0) t) e^(-w t), the critically damped solution
    // around the edge, and its derivative.
    const double w = kSpringFrequency;
    const double x0 = axis.offset - springEdge;
    const double v0 = axis.velocity;
    const double fall = std::exp(-w * seconds);
    // Example: 50 points past the edge, at rest, after 0.25 s: e^−3 ≈ 0.0498, so x ≈ 200 × 0.0498
    // ≈ 10 points and v ≈ −90 points per second.
    const double x = (x0 + (v0 + w * x0) * seconds) * fall;
    const double v = (v0 - w * (v0 + w * x0) * seconds) * fall;
    axis.offset = springEdge + x;
    axis.velocity = v;
    if (std::abs(x) < kSettleDistance && std::abs(v) < kStopVelocity) {
        axis.offset = springEdge;
        axis.velocity = 0;
        finished = true;
    }
}

}
