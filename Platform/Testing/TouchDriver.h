#pragma once

#include "Graphics/Geometry.h"
#include "UI/Touch.h"

#include <memory>

// A finger for tests: touches the screen at a point (in screen points, which
// are the coordinates of a full-screen window) or on a view (its centre),
// through the same hit testing and delivery the shell uses. Pending layouts
// run before each touch lands.
//
// tap(), press(), move(), release() and cancel() happen at the current
// virtual time. drag() and fling() are moves spread over a duration: between
// moves the driver advances the test environment's clock (in the default
// run-loop mode), so timers that are due fire on the way, and a scroll view
// sees the speed of the finger.
namespace kit {

class Screen;
class View;

class TouchDriver {
public:
    static constexpr int kDefaultDragSteps = 10;
    static constexpr double kDefaultDragSeconds = 0.5;
    static constexpr int kFlingSteps = 4;
    static constexpr double kFlingSeconds = 0.08;

    TouchDriver();
    explicit TouchDriver(Screen& screen);

    void tap(Point point);
    void tap(const std::shared_ptr<View>& view);

    // One finger at a time: pressing while pressed releases the first finger.
    std::shared_ptr<Touch> press(Point point);
    std::shared_ptr<Touch> press(const std::shared_ptr<View>& view);
    void move(Point point);
    void release();
    void release(Point point);
    void cancel();
    bool isPressed() const { return touch_ != nullptr; }
    const std::shared_ptr<Touch>& touch() const { return touch_; }

    // Presses at `from`, moves in `steps` equal steps to `to` over `seconds`,
    // and releases there.
    void drag(Point from, Point to, int steps = kDefaultDragSteps, double seconds = kDefaultDragSeconds);
    // A quick drag that lifts while still moving fast.
    void fling(Point from, Point to);

    // The centre of a view in screen points.
    static Point centerOf(const View& view);

private:
    void advance(double seconds);

    Screen& screen_;
    std::shared_ptr<Touch> touch_;
    Point location_;
};

}
