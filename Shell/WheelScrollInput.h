#pragma once

#include "Graphics/Geometry.h"
#include "WindowTransform.h"

#include <SDL.h>

#include <memory>

namespace kit {
class Screen;
class ScrollView;
}

// Scrolls with the mouse wheel: a wheel step moves the innermost scroll view
// under the pointer that can scroll that way (scrolling enabled, content
// larger than it) by kPointsPerStep, within its content (no bounce), as a
// desktop user expects. Wheel up shows what is above; a "natural" (flipped)
// wheel is taken as the desktop reports it. Touches are not involved: the
// scroll view's offset is set directly.
//
// Main thread only.
class WheelScrollInput {
public:
    static constexpr double kPointsPerStep = 40;

    // `transform` maps the pointer as the window draws; it outlives this input.
    WheelScrollInput(kit::Screen& screen, const WindowTransform& transform);

    // Handles a wheel event; false for other events.
    bool handle(const SDL_Event& event);

    // The scroll view a wheel at `point` (screen points) scrolls by `delta`
    // points, or nullptr.
    std::shared_ptr<kit::ScrollView> scrollViewAt(kit::Point point, kit::Point delta) const;

private:
    kit::Screen& screen_;
    const WindowTransform& transform_;
};
