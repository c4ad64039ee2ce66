#pragma once

#include "Foundation/Clock.h"
#include "Graphics/Geometry.h"

#include <memory>

// One finger on the screen, from the moment it lands until it lifts or the
// system cancels it. The TouchDispatcher creates and updates touches; views
// read them in their touch handlers. A touch keeps its location in screen
// points and answers it in any view's coordinates. Its view is the view it
// was delivered to: the hit view at first, or the view that later took it
// over (a scroll view that starts dragging).
namespace kit {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    Touch(Point screenLocation, Clock::TimePoint timestamp, int tapCount, std::shared_ptr<View> view);

    TouchPhase phase() const { return phase_; }
    Clock::TimePoint timestamp() const { return timestamp_; }
    // 1 for a single tap, 2 for the second of a double tap, and so on.
    int tapCount() const { return tapCount_; }

    const std::shared_ptr<View>& view() const { return view_; }
    std::shared_ptr<Window> window() const;

    // The location in `view`'s coordinates; nullptr gives the location in
    // the coordinates of the touch's window (screen points without one).
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point screenLocation() const { return location_; }

    // Used by TouchDispatcher.
    void update(TouchPhase phase, Point screenLocation, Clock::TimePoint timestamp);
    void setPhase(TouchPhase phase) { phase_ = phase; }
    void setView(std::shared_ptr<View> view) { view_ = std::move(view); }

private:
    Point toView(Point screenPoint, const View* view) const;

    TouchPhase phase_ = TouchPhase::Began;
    Point location_;
    Point previousLocation_;
    Clock::TimePoint timestamp_;
    int tapCount_;
    std::shared_ptr<View> view_;
    std::weak_ptr<Window> window_;
};

}
