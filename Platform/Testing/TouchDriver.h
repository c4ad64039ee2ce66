#pragma once

#include "Graphics/Geometry.h"
#include "UI/Touch.h"

#include <memory>
#include <string>

// A finger for tests: touches the screen at a point (in screen points, which
// are the coordinates of a full-screen window) or on a view (its centre),
// through the same hit testing and delivery the shell uses. Pending layouts
// run before each touch lands.
//
// tap(), press(), move(), release() and cancel() happen at the current
// virtual time. drag() and fling() are moves spread over a duration: between
// moves the driver advances the test environment's clock, so timers that are
// due fire on the way, and a scroll view sees the speed of the finger.
// wait() lets time pass with the finger where it is (or lifted). Time moves
// as on the device: the main loop runs in the mode RunLoopTracking asks for,
// Mode::Tracking while a scroll view is dragged or glides after a drag, so
// work scheduled only in Mode::Default waits until the scrolling is over.
//
// tapAlertButton() taps a button of the alert or action sheet in front by
// its title, as a person who reads it first: once it has faded in and its
// button takes taps (within two seconds). typeText() types on the keyboard
// into the first responder, one user-perceived character at a time, as a
// person does; paste() puts a whole text in with one change, as the edit
// menu's paste does.
namespace kit {

class Button;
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

    // Taps the button titled `title` in the frontmost alert-level window
    // that has one; false (and no tap) when none shows.
    bool tapAlertButton(const std::string& title);
    static std::shared_ptr<Button> findAlertButton(const std::string& title);

    // Each returns false when the keyboard has no input to type into.
    bool typeText(const std::string& text);
    bool paste(const std::string& text);
    bool pressReturnKey();
    bool pressBackspace();

    // Advances the virtual clock by `seconds`, running each turn of the main
    // loop in the mode RunLoopTracking gives at that moment.
    void wait(double seconds);

    // The centre of a view in screen points.
    static Point centerOf(const View& view);

private:
    void runDueWork();

    Screen& screen_;
    std::shared_ptr<Touch> touch_;
    Point location_;
};

}
