#pragma once

#include "Foundation/Timer.h"
#include "UI/GestureRecognizer.h"

// Recognises a finger held still: it begins once the finger has stayed
// within allowableMovement() of where it landed for minimumPressDuration()
// seconds of the run loop's clock (in any mode), reports Changed as the
// finger then moves, and ends when it lifts. Lifting earlier, or moving
// further before then, fails it.
namespace kit {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kDefaultMinimumPressSeconds = 0.5;
    static constexpr double kDefaultAllowableMovementPoints = 10;

    static std::shared_ptr<LongPressGestureRecognizer> create(Action action = {});

    explicit LongPressGestureRecognizer(Token) {}
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressSeconds_; }
    void setMinimumPressDuration(double seconds) { minimumPressSeconds_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    void reset() override;

private:
    void stopWaiting();

    double minimumPressSeconds_ = kDefaultMinimumPressSeconds;
    double allowableMovement_ = kDefaultAllowableMovementPoints;
    Point landing_;
    std::shared_ptr<Timer> pressTimer_;
};

}
