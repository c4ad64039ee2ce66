/*
 * Tracks one finger in screen coordinates. touchBegan records where it landed, each move or lift
 * samples its position into the velocity tracker, and the getters convert those screen-point
 * vectors into a view's coordinates only when asked. The state goes from Possible to Began once
 * the distance from the landing point reaches the threshold, then to Changed on each later move. A
 * second finger fails the gesture or cancels it.
 */
#include "UI/PanGestureRecognizer.h"

#include "UI/View.h"

#include <cmath>

namespace kit {

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create(Action action)
{
    auto recognizer = std::make_shared<PanGestureRecognizer>(Token{});
    recognizer->addAction(std::move(action));
    return recognizer;
}

Point PanGestureRecognizer::translationInView(const View* view) const
{
    return vectorInView({lastLocation_.x - origin_.x, lastLocation_.y - origin_.y}, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    // Converting (1, 1) gives the view's scale on each axis, so dividing by it turns the requested
    // translation back into screen points; origin_ then moves so that translationInView returns
    // that value. A zero scale on an axis gives that axis a screen offset of 0.
    const Point unit = vectorInView({1, 1}, view);
    const double screenX = unit.x == 0 ? 0 : translation.x / unit.x;
    const double screenY = unit.y == 0 ? 0 : translation.y / unit.y;
    origin_ = {lastLocation_.x - screenX, lastLocation_.y - screenY};
}

Point PanGestureRecognizer::velocityInView(const View* view) const
{
    return vectorInView(finger_.velocity(), view);
}

void PanGestureRecognizer::touchBegan(const Touch& touch)
{
    if (numberOfTouches() > 1) {
        // A second finger fails a gesture that has not begun yet and cancels one that has.
        setState(state() == State::Possible ? State::Failed : State::Cancelled);
        return;
    }
    landing_ = touch.screenLocation();
    origin_ = landing_;
    lastLocation_ = landing_;
    finger_.reset();
    finger_.addSample(touch.timestamp(), landing_);
}

void PanGestureRecognizer::touchMoved(const Touch& touch)
{
    sample(touch);
    if (state() == State::Possible) {
        // Measured from the landing point, not origin_, so setTranslation does not change when the
        // gesture begins; with a threshold of 10, a move of (6, 8) is exactly 10 points and begins
        // it.
        const Point offset{lastLocation_.x - landing_.x, lastLocation_.y - landing_.y};
        if (movementBegins(offset)) {
            setState(State::Began);
        }
        return;
    }
    // Every move after Began reports Changed, even one that covers no distance.
    setState(State::Changed);
}

void PanGestureRecognizer::touchEnded(const Touch& touch)
{
    sample(touch);
    setState(state() == State::Possible ? State::Failed : State::Ended);
}

void PanGestureRecognizer::touchCancelled(const Touch&)
{
    setState(state() == State::Possible ? State::Failed : State::Cancelled);
}

void PanGestureRecognizer::reset()
{
    finger_.reset();
}

bool PanGestureRecognizer::movementBegins(Point offset)
{
    return std::hypot(offset.x, offset.y) >= kMinimumMovementPoints;
}

Point PanGestureRecognizer::vectorInView(Point vector, const View* view)
{
    if (!view) {
        return vector;
    }
    // Subtracting the converted zero point removes the translation part of the conversion, so the
    // result is a displacement rather than a position.
    const Point zero = view->convertPointFromScreen({0, 0});
    const Point end = view->convertPointFromScreen(vector);
    return {end.x - zero.x, end.y - zero.y};
}

void PanGestureRecognizer::sample(const Touch& touch)
{
    lastLocation_ = touch.screenLocation();
    finger_.addSample(touch.timestamp(), lastLocation_);
}

}
