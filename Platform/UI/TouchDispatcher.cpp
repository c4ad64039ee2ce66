/*
 * Tracks live touches in active_ and sends each phase through the gesture arena first. A view sees
 * the phase only when the arena lets it through, and the arena also holds deliver() as a callback
 * to deliver a touch itself. deliver() lets observing ancestors see the touch, and they may take
 * it, before calling the phase's handler on its current view. Ended and cancelled touches leave
 * active_ and the arena through finish(). Each ended touch records its place, time and count for
 * the next tap count.
 */
#include "UI/TouchDispatcher.h"

#include "Foundation/Clock.h"
#include "UI/Screen.h"
#include "UI/View.h"

#include <algorithm>
#include <cmath>

namespace kit {

TouchDispatcher::TouchDispatcher() : gestures_([this](const std::shared_ptr<Touch>& touch) { deliver(touch); }) {}

std::shared_ptr<Touch> TouchDispatcher::touchBegan(Point screenPoint)
{
    const double now = Clock::now();
    auto touch = std::make_shared<Touch>(screenPoint, now, tapCountFor(screenPoint, now),
                                         Screen::main().hitTest(screenPoint));
    active_.push_back(touch);
    if (gestures_.touchBegan(touch)) {
        deliver(touch);
    }
    return touch;
}

void TouchDispatcher::touchMoved(const std::shared_ptr<Touch>& touch, Point screenPoint)
{
    // A touch missing from active_ (already ended, cancelled or cleared by reset()) is ignored.
    if (!touch || std::find(active_.begin(), active_.end(), touch) == active_.end()) {
        return;
    }
    touch->update(TouchPhase::Moved, screenPoint, Clock::now());
    if (gestures_.touchChanged(touch)) {
        deliver(touch);
    }
}

void TouchDispatcher::touchEnded(const std::shared_ptr<Touch>& touch, Point screenPoint)
{
    if (!touch || std::find(active_.begin(), active_.end(), touch) == active_.end()) {
        return;
    }
    touch->update(TouchPhase::Ended, screenPoint, Clock::now());
    lastTapLocation_ = screenPoint;
    lastTapTime_ = touch->timestamp();
    lastTapCount_ = touch->tapCount();
    if (gestures_.touchChanged(touch)) {
        deliver(touch);
    }
    finish(touch);
}

void TouchDispatcher::touchCancelled(const std::shared_ptr<Touch>& touch)
{
    if (!touch || std::find(active_.begin(), active_.end(), touch) == active_.end()) {
        return;
    }
    touch->update(TouchPhase::Cancelled, touch->screenLocation(), Clock::now());
    // -1 marks no previous tap, so the next touch counts 1.
    lastTapTime_ = -1;
    if (gestures_.touchChanged(touch)) {
        deliver(touch);
    }
    finish(touch);
}

void TouchDispatcher::cancelAllTouches()
{
    // Copied because touchCancelled() erases touches from active_ while the loop runs.
    const auto touches = active_;
    for (const auto& touch : touches) {
        touchCancelled(touch);
    }
}

void TouchDispatcher::transferTouch(const std::shared_ptr<Touch>& touch, std::shared_ptr<View> view)
{
    if (!touch || touch->view() == view) {
        return;
    }
    if (const auto old = touch->view()) {
        // The old view sees the touch as cancelled, then the real phase is restored for the new
        // view.
        const TouchPhase phase = touch->phase();
        touch->setPhase(TouchPhase::Cancelled);
        old->touchesCancelled({touch});
        touch->setPhase(phase);
    }
    touch->setView(std::move(view));
}

void TouchDispatcher::reset()
{
    gestures_.reset();
    active_.clear();
    lastTapTime_ = -1;
    lastTapCount_ = 0;
}

void TouchDispatcher::deliver(const std::shared_ptr<Touch>& touch)
{
    letAncestorsObserve(touch);
    // Read after the ancestors observed, so a touch taken over there sends this same phase to its
    // new view.
    const auto view = touch->view();
    if (!view) {
        return;
    }
    const Touches touches{touch};
    switch (touch->phase()) {
    case TouchPhase::Began:
        view->touchesBegan(touches);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        view->touchesMoved(touches);
        break;
    case TouchPhase::Ended:
        view->touchesEnded(touches);
        break;
    case TouchPhase::Cancelled:
        view->touchesCancelled(touches);
        break;
    }
}

void TouchDispatcher::letAncestorsObserve(const std::shared_ptr<Touch>& touch)
{
    const auto view = touch->view();
    if (!view) {
        return;
    }
    std::vector<std::shared_ptr<View>> observers;
    // Observers are gathered nearest first before any is called; the first one that takes the
    // touch stops the rest.
    for (auto ancestor = view->superview(); ancestor; ancestor = ancestor->superview()) {
        if (ancestor->observesDescendantTouches()) {
            observers.push_back(ancestor);
        }
    }
    for (const auto& observer : observers) {
        observer->descendantTouchChanged(touch);
        if (touch->view() != view) {
            // The observer took the touch: it is the observer's from now on.
            return;
        }
    }
}

void TouchDispatcher::finish(const std::shared_ptr<Touch>& touch)
{
    std::erase(active_, touch);
    gestures_.touchFinished(touch);
}

int TouchDispatcher::tapCountFor(Point screenPoint, double now) const
{
    // E.g. a touch 10 points away and 0.2 s after a tap counted 1 counts 2; one 30 points away
    // counts 1.
    const bool near = std::hypot(screenPoint.x - lastTapLocation_.x, screenPoint.y - lastTapLocation_.y) <=
                      kMultiTapDistance;
    const bool soon = lastTapTime_ >= 0 && now - lastTapTime_ <= kMultiTapIntervalSeconds;
    return near && soon ? lastTapCount_ + 1 : 1;
}

}
