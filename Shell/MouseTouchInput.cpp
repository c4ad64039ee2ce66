/*
 * Turns SDL mouse and focus events into one touch on the screen. handle() picks the events it
 * takes and maps window positions through the shared transform. press, move, release and cancel
 * then all work on the single touch_ held between events.
 */
#include "MouseTouchInput.h"

#include "UI/Screen.h"
#include "UI/Touch.h"

MouseTouchInput::MouseTouchInput(kit::Screen& screen, const WindowTransform& transform)
    : screen_(screen), transform_(transform)
{
}

kit::Point MouseTouchInput::screenPoint(int windowX, int windowY) const
{
    return transform_.screenPoint({double(windowX), double(windowY)});
}

bool MouseTouchInput::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT)
            return false;
        press(screenPoint(event.button.x, event.button.y));
        return true;
    case SDL_MOUSEMOTION:
        // Motion with no press under way is not taken, so hovering never becomes a touch.
        if (!touch_)
            return false;
        move(screenPoint(event.motion.x, event.motion.y));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            return false;
        release(screenPoint(event.button.x, event.button.y));
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
            return false;
        cancel();
        return true;
    default:
        return false;
    }
}

void MouseTouchInput::press(kit::Point point)
{
    // A press while pressed means the release was lost (the pointer left
    // the window with the button down): that finger lifts where it was.
    if (touch_)
        release(touch_->screenLocation());
    // A press on the bars maps outside the bounds and starts no touch, so its motion and release
    // are ignored too.
    if (!screen_.bounds().contains(point))
        return;
    // Layout is brought up to date before touchBegan, so the touch meets the views as currently
    // laid out.
    screen_.layoutIfNeeded();
    touch_ = screen_.touches().touchBegan(point);
}

void MouseTouchInput::move(kit::Point point)
{
    if (touch_)
        screen_.touches().touchMoved(touch_, point);
}

void MouseTouchInput::release(kit::Point point)
{
    if (!touch_)
        return;
    // touch_ is cleared before the dispatcher hears of the end, so isPressed() is already false
    // while the touch ends.
    const auto touch = std::move(touch_);
    touch_.reset();
    screen_.touches().touchEnded(touch, point);
}

void MouseTouchInput::cancel()
{
    if (!touch_)
        return;
    // Cleared before dispatch for the same reason as in release.
    const auto touch = std::move(touch_);
    touch_.reset();
    screen_.touches().touchCancelled(touch);
}
