/*
 * Keeps a touch's current and previous screen locations and converts them into a view's or the
 * window's coordinates on request. The window comes from the first view and is held weakly, so
 * setView() does not change it. Once the window is gone, locations fall back to screen points.
 */
#include "UI/Touch.h"

#include "UI/View.h"
#include "UI/Window.h"

namespace kit {

Touch::Touch(Point screenLocation, Clock::TimePoint timestamp, int tapCount, std::shared_ptr<View> view)
    : location_(screenLocation),
      previousLocation_(screenLocation),
      timestamp_(timestamp),
      tapCount_(tapCount),
      view_(std::move(view)),
      window_(view_ ? view_->window() : nullptr)
{
}

std::shared_ptr<Window> Touch::window() const
{
    return window_.lock();
}

Point Touch::locationInView(const View* view) const
{
    return toView(location_, view);
}

Point Touch::previousLocationInView(const View* view) const
{
    return toView(previousLocation_, view);
}

void Touch::update(TouchPhase phase, Point screenLocation, Clock::TimePoint timestamp)
{
    phase_ = phase;
    // The old location becomes the previous one before the new one is stored, so the two are one
    // update apart.
    previousLocation_ = location_;
    location_ = screenLocation;
    timestamp_ = timestamp;
}

Point Touch::toView(Point screenPoint, const View* view) const
{
    if (view) {
        return view->convertPointFromScreen(screenPoint);
    }
    const auto window = window_.lock();
    return window ? window->convertPointFromScreen(screenPoint) : screenPoint;
}

}
