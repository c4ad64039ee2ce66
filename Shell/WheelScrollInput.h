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
// A wheel scroll ends the way a flick does: once the wheel has been still
// for kRestSeconds, the scroll view's delegate hears
// scrollViewDidEndDecelerating, so a list that asks for its next page when a
// flick comes to rest at its end asks for it after the wheel too. A step at
// the end of the content, where nothing moves, ends the same way.
//
// Main thread only.
class WheelScrollInput {
public:
    static constexpr double kPointsPerStep = 40;
    static constexpr double kRestSeconds = 0.2;

    // `transform` maps the pointer as the window draws; it outlives this input.
    WheelScrollInput(kit::Screen& screen, const WindowTransform& transform);

    // Handles a wheel event; false for other events.
    bool handle(const SDL_Event& event);

    // The scroll view a wheel at `point` (screen points) scrolls by `delta`
    // points, or nullptr.
    std::shared_ptr<kit::ScrollView> scrollViewAt(kit::Point point, kit::Point delta) const;

private:
    // The scroll view comes to rest kRestSeconds after this step, unless
    // another step comes first.
    void comeToRestLater(const std::shared_ptr<kit::ScrollView>& scrollView);

    kit::Screen& screen_;
    const WindowTransform& transform_;
    // Counts the steps; a rest is due only for the last one. Shared with
    // the pending rest, which does nothing once the input is gone.
    std::shared_ptr<int> lastStep_ = std::make_shared<int>(0);
};
