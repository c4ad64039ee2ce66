/*
 * Follows one finger through the touch callbacks. touchBegan records where the finger landed and
 * where the first tap was; movement beyond the allowance fails the recogniser; each lift counts a
 * tap. Until enough taps have been counted, a one-shot timer on the main run loop fails the
 * recogniser, unless the next touchBegan stops the timer first. reset() clears the count and any
 * pending timer.
 */
#include "UI/TapGestureRecognizer.h"

#include "Foundation/RunLoop.h"
#include "UI/Control.h"

#include <cmath>

namespace kit {

namespace {

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

}

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create(Action action)
{
    auto recognizer = std::make_shared<TapGestureRecognizer>(Token{});
    recognizer->addAction(std::move(action));
    return recognizer;
}

TapGestureRecognizer::~TapGestureRecognizer()
{
    stopWaiting();
}

void TapGestureRecognizer::touchBegan(const Touch& touch)
{
    stopWaiting();
    // A second finger fails the recogniser too.
    if (landsOnControl(touch) || numberOfTouches() > 1) {
        setState(State::Failed);
        return;
    }
    landing_ = touch.screenLocation();
    if (taps_ == 0) {
        firstTap_ = landing_;
    } else if (distance(firstTap_, landing_) > kMaximumTapDistancePoints) {
        setState(State::Failed);
    }
}

void TapGestureRecognizer::touchMoved(const Touch& touch)
{
    if (distance(landing_, touch.screenLocation()) > kAllowableMovementPoints) {
        setState(State::Failed);
    }
}

void TapGestureRecognizer::touchEnded(const Touch& touch)
{
    if (distance(landing_, touch.screenLocation()) > kAllowableMovementPoints) {
        setState(State::Failed);
        return;
    }
    if (++taps_ >= tapsRequired_) {
        setState(State::Recognized);
        return;
    }
    // The timer holds the recogniser weakly, so a pending timer neither keeps it alive nor touches
    // it after it is freed.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    waitForNextTap_ = Timer::create(kMaximumTapIntervalSeconds, false, [weak](Timer&) {
        if (const auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock())) {
            self->setState(State::Failed);
        }
    });
    RunLoop::main().addTimer(waitForNextTap_, Mode::Common);
}

void TapGestureRecognizer::touchCancelled(const Touch&)
{
    setState(State::Failed);
}

void TapGestureRecognizer::reset()
{
    stopWaiting();
    taps_ = 0;
}

bool TapGestureRecognizer::landsOnControl(const Touch& touch) const
{
    const auto own = view();
    // Walks from the touched view up to, but not including, the recogniser's own view, so a
    // control at or above that view does not count.
    for (auto hit = touch.view(); hit && hit != own; hit = hit->superview()) {
        const auto control = std::dynamic_pointer_cast<Control>(hit);
        if (control && control->isEnabled()) {
            return true;
        }
    }
    return false;
}

void TapGestureRecognizer::stopWaiting()
{
    if (waitForNextTap_) {
        waitForNextTap_->invalidate();
        waitForNextTap_.reset();
    }
}

}
