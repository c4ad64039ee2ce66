/*
 * Waits on a one-shot timer started when the finger lands. If the timer fires, the recognizer
 * begins; moving too far, lifting or a cancel before then fails it. Every way out, including
 * reset() and destruction, invalidates the timer through stopWaiting(). The timer holds the
 * recognizer weakly, so a waiting timer does not keep it alive.
 */
#include "UI/LongPressGestureRecognizer.h"

#include "Foundation/RunLoop.h"

#include <cmath>

namespace kit {

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::create(Action action)
{
    auto recognizer = std::make_shared<LongPressGestureRecognizer>(Token{});
    recognizer->addAction(std::move(action));
    return recognizer;
}

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    stopWaiting();
}

void LongPressGestureRecognizer::touchBegan(const Touch& touch)
{
    // A second finger fails a press that has not begun and cancels one under way.
    if (numberOfTouches() > 1) {
        setState(state() == State::Possible ? State::Failed : State::Cancelled);
        return;
    }
    landing_ = touch.screenLocation();
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    pressTimer_ = Timer::create(minimumPressSeconds_, false, [weak](Timer&) {
        if (const auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock())) {
            self->pressTimer_.reset();
            self->setState(State::Began);
        }
    });
    RunLoop::main().addTimer(pressTimer_, Mode::Common);
}

void LongPressGestureRecognizer::touchMoved(const Touch& touch)
{
    if (state() != State::Possible) {
        setState(State::Changed);
        return;
    }
    const Point at = touch.screenLocation();
    // Distance from the landing point: a move of 6 by 8 points is 10, which is not over the
    // default of 10, so the press still waits.
    if (std::hypot(at.x - landing_.x, at.y - landing_.y) > allowableMovement_) {
        stopWaiting();
        setState(State::Failed);
    }
}

void LongPressGestureRecognizer::touchEnded(const Touch&)
{
    stopWaiting();
    setState(state() == State::Possible ? State::Failed : State::Ended);
}

void LongPressGestureRecognizer::touchCancelled(const Touch&)
{
    stopWaiting();
    setState(state() == State::Possible ? State::Failed : State::Cancelled);
}

void LongPressGestureRecognizer::reset()
{
    stopWaiting();
}

void LongPressGestureRecognizer::stopWaiting()
{
    if (pressTimer_) {
        pressTimer_->invalidate();
        pressTimer_.reset();
    }
}

}
