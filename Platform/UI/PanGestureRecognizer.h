#pragma once

#include "UI/GestureRecognizer.h"
#include "UI/VelocityTracker.h"

// Recognises a finger dragging: it begins once the finger has moved
// kMinimumMovementPoints from where it landed, reports Changed at each move,
// and ends when the finger lifts (cancelled when the system cancels the
// touch). Lifting before it began fails it. It tracks one finger.
//
// translationInView() is how far the finger has moved since it landed (or
// since setTranslation()); velocityInView() is its speed in points per
// second as VelocityTracker estimates it, the same way a scroll view reads a
// fling.
namespace kit {

class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumMovementPoints = 10;

    static std::shared_ptr<PanGestureRecognizer> create(Action action = {});

    explicit PanGestureRecognizer(Token) {}

    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    Point velocityInView(const View* view) const;

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    void reset() override;

    // Whether a finger that moved by `offset` (screen points) from where it
    // landed makes the gesture begin; a subclass may also fail the
    // recogniser here. By default, any movement of kMinimumMovementPoints.
    virtual bool movementBegins(Point offset);

    Point landing() const { return landing_; }

private:
    // A vector in screen points in `view`'s coordinates.
    static Point vectorInView(Point vector, const View* view);
    void sample(const Touch& touch);

    Point landing_;
    Point origin_;
    Point lastLocation_;
    VelocityTracker finger_;
};

}
