#pragma once

#include "Foundation/Timer.h"
#include "UI/GestureRecognizer.h"

// Recognises one finger tapping numberOfTapsRequired times (once by
// default): each tap lifts within kAllowableMovementPoints of where it
// landed, and each further tap lands within kMaximumTapIntervalSeconds of the
// last lift and kMaximumTapDistancePoints of the first tap.
//
// A tap leaves controls alone: when the finger lands on an enabled control
// below the recogniser's view, the recogniser fails at once and the control
// gets the touch, so a tap recogniser on a screen does not swallow the taps
// on its buttons.
namespace kit {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kAllowableMovementPoints = 10;
    static constexpr double kMaximumTapIntervalSeconds = 0.35;
    static constexpr double kMaximumTapDistancePoints = 22;

    static std::shared_ptr<TapGestureRecognizer> create(Action action = {});

    explicit TapGestureRecognizer(Token) {}

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }

    ~TapGestureRecognizer() override;

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    void reset() override;

private:
    bool landsOnControl(const Touch& touch) const;
    void stopWaiting();

    int tapsRequired_ = 1;
    int taps_ = 0;
    Point firstTap_;
    Point landing_;
    std::shared_ptr<Timer> waitForNextTap_;
};

}
