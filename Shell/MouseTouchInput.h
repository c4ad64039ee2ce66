#pragma once

#include "Graphics/Geometry.h"
#include "WindowTransform.h"

#include <SDL.h>

#include <memory>

namespace kit {
class Screen;
class Touch;
}

// Plays one finger with the mouse: the left button pressed, moved and
// released in the window becomes a touch that begins, moves and ends on the
// screen, through the screen's TouchDispatcher (the path the test touch
// driver takes), stamped with kit::Clock's time as it is handled, so a scroll
// view sees the real speed of a drag. Window coordinates become screen points
// through the window's transform, the one its picture is drawn with; a press
// on the bars beside the screen touches nothing. A window that loses the
// focus or the mouse mid-press cancels the touch.
//
// Main thread only.
class MouseTouchInput {
public:
    // `transform` is the window's and outlives this input.
    MouseTouchInput(kit::Screen& screen, const WindowTransform& transform);

    // Handles a mouse or window event; false for events it does not take.
    bool handle(const SDL_Event& event);

    // The screen point a window position lands on.
    kit::Point screenPoint(int windowX, int windowY) const;

    bool isPressed() const { return touch_ != nullptr; }

private:
    void press(kit::Point point);
    void move(kit::Point point);
    void release(kit::Point point);
    void cancel();

    kit::Screen& screen_;
    const WindowTransform& transform_;
    std::shared_ptr<kit::Touch> touch_;
};
