#pragma once

#include "Graphics/Geometry.h"
#include "UI/GestureArena.h"
#include "UI/Touch.h"

#include <memory>
#include <vector>

// Turns finger events in screen points (from the shell's mouse or the test
// touch driver) into touches delivered to views. A touch that begins goes to
// the view that the screen's hit test answers and stays with that view until
// it ends, however far it moves, unless a view takes it over with
// transferTouch(): the old view then gets touchesCancelled and the new view
// every later phase. Before each delivery, the ancestors of the touch's view
// that observe their descendants' touches see it first (a scroll view
// deciding whether a drag has begun). A touch that begins where no view
// takes it is still tracked, but reaches no view.
//
// Gesture recognisers see each phase of a touch first, through the
// GestureArena; a recogniser that takes a touch over (or holds back its
// beginning) keeps that phase, and the ones after it, from the views.
//
// Taps that begin within kMultiTapIntervalSeconds and kMultiTapDistance of
// the previous tap's end count up tapCount().
//
// Main thread only.
namespace kit {

class View;

class TouchDispatcher {
public:
    static constexpr double kMultiTapIntervalSeconds = 0.35;
    static constexpr double kMultiTapDistance = 22;

    TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    std::shared_ptr<Touch> touchBegan(Point screenPoint);
    void touchMoved(const std::shared_ptr<Touch>& touch, Point screenPoint);
    void touchEnded(const std::shared_ptr<Touch>& touch, Point screenPoint);
    void touchCancelled(const std::shared_ptr<Touch>& touch);
    // Cancels every touch (an incoming call, the application leaving the front).
    void cancelAllTouches();

    // Gives a live touch to `view`: its current view gets touchesCancelled.
    void transferTouch(const std::shared_ptr<Touch>& touch, std::shared_ptr<View> view);

    const std::vector<std::shared_ptr<Touch>>& activeTouches() const { return active_; }

    GestureArena& gestures() { return gestures_; }

    void reset();

private:
    void deliver(const std::shared_ptr<Touch>& touch);
    void letAncestorsObserve(const std::shared_ptr<Touch>& touch);
    void finish(const std::shared_ptr<Touch>& touch);
    int tapCountFor(Point screenPoint, double now) const;

    GestureArena gestures_;
    std::vector<std::shared_ptr<Touch>> active_;
    Point lastTapLocation_;
    double lastTapTime_ = -1;
    int lastTapCount_ = 0;
};

}
