/*
 * Drives the screen's touch handling the way a finger and a keyboard would for tests. Touches go
 * through the screen's touch tracker, and at most one is held at a time in touch_, with its last
 * position in location_. Waits move the virtual clock of the live TestEnvironment in the run-loop
 * mode that drag tracking currently uses, so timers and animations fire in order. Alert buttons
 * are found by walking the subviews of visible alert-level windows, and typing goes through the
 * shared keyboard.
 */
#include "Testing/TouchDriver.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Text.h"
#include "Testing/TestEnvironment.h"
#include "UI/Button.h"
#include "UI/Keyboard.h"
#include "UI/RunLoopTracking.h"
#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <algorithm>

namespace kit {

TouchDriver::TouchDriver() : TouchDriver(Screen::main()) {}

TouchDriver::TouchDriver(Screen& screen) : screen_(screen) {}

Point TouchDriver::centerOf(const View& view)
{
    // The centre of the bounds is converted to screen coordinates, where touches are delivered.
    return view.convertPointToScreen(view.bounds().center());
}

void TouchDriver::tap(Point point)
{
    press(point);
    release();
}

void TouchDriver::tap(const std::shared_ptr<View>& view)
{
    // A null view is ignored, so a tap on a view that was not found does nothing.
    if (view) {
        tap(centerOf(*view));
    }
}

std::shared_ptr<Touch> TouchDriver::press(Point point)
{
    // A new press while one is held first ends the old touch at its last position, so only one
    // touch is ever held.
    if (touch_) {
        release();
    }
    // Laying out first makes the hit test see the current frames.
    screen_.layoutIfNeeded();
    location_ = point;
    touch_ = screen_.touches().touchBegan(point);
    return touch_;
}

std::shared_ptr<Touch> TouchDriver::press(const std::shared_ptr<View>& view)
{
    return view ? press(centerOf(*view)) : nullptr;
}

void TouchDriver::move(Point point)
{
    if (!touch_) {
        return;
    }
    location_ = point;
    screen_.touches().touchMoved(touch_, point);
}

void TouchDriver::release()
{
    release(location_);
}

void TouchDriver::release(Point point)
{
    if (!touch_) {
        return;
    }
    const auto touch = std::move(touch_);
    // touch_ is cleared before the screen is told, so a handler that calls back into the driver
    // sees no touch held.
    touch_.reset();
    screen_.touches().touchEnded(touch, point);
}

void TouchDriver::cancel()
{
    if (!touch_) {
        return;
    }
    const auto touch = std::move(touch_);
    touch_.reset();
    screen_.touches().touchCancelled(touch);
}

void TouchDriver::drag(Point from, Point to, int steps, double seconds)
{
    press(from);
    // A step count of zero or less is treated as one. For example, a drag from x 0 to 100 in 4
    // steps over 0.2 seconds moves to 25, 50, 75 and 100, each after 0.05 seconds of virtual time,
    // and then releases at 100.
    const int count = std::max(1, steps);
    for (int step = 1; step <= count; ++step) {
        wait(seconds / count);
        const double t = double(step) / count;
        move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    release(to);
}

void TouchDriver::fling(Point from, Point to)
{
    drag(from, to, kFlingSteps, kFlingSeconds);
}

namespace {

// Lets time pass until `button`'s window has no animation in flight and the
// button takes taps, within a bound.
void waitForPresentation(TouchDriver& driver, const Button& button)
{
    constexpr double kStepSeconds = 0.05;
    constexpr int kMostSteps = 40;
    const auto presenting = [&button] {
        const auto window = button.window();
        return (window && window->isAnimating()) || !button.isEnabled();
    };
    // The bound is 40 steps of 0.05 seconds, at most 2 seconds of virtual time. A button still
    // presenting after that is tapped anyway.
    for (int step = 0; presenting() && step < kMostSteps; ++step) {
        driver.wait(kStepSeconds);
    }
}

}

bool TouchDriver::tapAlertButton(const std::string& title)
{
    screen_.layoutIfNeeded();
    const auto button = findAlertButton(title);
    if (!button) {
        return false;
    }
    // A person reads an alert before answering it; while it is presented
    // (fading in), or holds its buttons back, an alert takes no tap.
    waitForPresentation(*this, *button);
    tap(button);
    return true;
}

bool TouchDriver::typeText(const std::string& text)
{
    auto& keyboard = Keyboard::shared();
    if (!keyboard.activeInput()) {
        return false;
    }
    // Each grapheme cluster is inserted alone, the way keys are typed, whereas paste inserts the
    // whole text in one call.
    for (const auto& character : Text::graphemeClusters(text)) {
        keyboard.insertText(character);
    }
    return true;
}

bool TouchDriver::paste(const std::string& text)
{
    return Keyboard::shared().insertText(text);
}

bool TouchDriver::pressReturnKey()
{
    return Keyboard::shared().returnKeyPressed();
}

bool TouchDriver::pressBackspace()
{
    return Keyboard::shared().deleteBackward();
}

namespace {

// Whether the view will take touches once its animations in flight end: an
// alert's buttons are found while the alert is still being presented.
bool takesTouchesWhenPresented(const View& view)
{
    return view.isUserInteractionEnabled() && !view.isHidden() && view.alpha() >= View::kMinimumHitAlpha;
}

std::shared_ptr<Button> findButton(const std::shared_ptr<View>& view, const std::string& title)
{
    // A view that will not take touches excludes its whole subtree from the search.
    if (!takesTouchesWhenPresented(*view)) {
        return nullptr;
    }
    if (auto button = std::dynamic_pointer_cast<Button>(view); button && button->currentTitle() == title) {
        return button;
    }
    for (const auto& subview : view->subviews()) {
        if (auto found = findButton(subview, title)) {
            return found;
        }
    }
    return nullptr;
}

}

std::shared_ptr<Button> TouchDriver::findAlertButton(const std::string& title)
{
    const auto windows = Screen::main().windows();
    // Windows later in the list are searched first, and the first matching button found is
    // returned.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->windowLevel() != WindowLevel::Alert || (*it)->isHidden()) {
            continue;
        }
        if (auto button = findButton(*it, title)) {
            return button;
        }
    }
    return nullptr;
}

void TouchDriver::wait(double seconds)
{
    // Without a live environment there is no virtual clock to move, so waiting does nothing.
    if (!TestEnvironment::current()) {
        return;
    }
    const Clock::TimePoint end = Clock::now() + std::max(0.0, seconds);
    runDueWork();
    Clock::TimePoint next;
    // Fire dates are taken in the current tracking mode, so timers of other modes do not stop a
    // wait that happens during a drag.
    while (RunLoop::main().nextFireDate(RunLoopTracking::mode(), next)
           && next <= end + TestEnvironment::kFireToleranceSeconds) {
        Clock::advanceVirtualTo(std::max(next, Clock::now()));
        runDueWork();
    }
    if (Clock::now() < end)
        Clock::advanceVirtualTo(end);
    runDueWork();
}

void TouchDriver::runDueWork()
{
    // Work of one mode may end or start a drag's tracking; the work due in
    // the mode that follows runs too.
    auto* environment = TestEnvironment::current();
    // The loop ends only once a drain leaves the tracking mode unchanged.
    for (Mode mode = RunLoopTracking::mode();; mode = RunLoopTracking::mode()) {
        environment->runUntilIdle(mode);
        if (RunLoopTracking::mode() == mode) {
            return;
        }
    }
}

}
