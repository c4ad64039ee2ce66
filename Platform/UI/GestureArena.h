#pragma once

#include "UI/Touch.h"

#include <functional>
#include <memory>
#include <vector>

// The part of touch delivery that belongs to gesture recognisers. The
// TouchDispatcher hands every phase of every touch to the arena before it
// hands it to the views, and delivers it to the views only when the arena
// says so.
//
// A touch that begins is watched by the enabled recognisers of its view and
// of the view's ancestors, nearest first, that want it (their delegate's
// gestureRecognizerShouldReceiveTouch). When one of them begins or
// recognises, the others on its touches fail unless a delegate allows both,
// and, when it cancels touches in its view, the views get touchesCancelled
// for its touches and no later phase of them. A touch held back by a
// recogniser that delays touches began reaches the views (its began first)
// once every such recogniser has failed, or never when one recognises.
//
// Owned by the TouchDispatcher; main thread only.
namespace kit {

class GestureRecognizer;

class GestureArena {
public:
    // Delivers a touch in its current phase to the views, as the dispatcher
    // would without recognisers.
    using Delivery = std::function<void(const std::shared_ptr<Touch>& touch)>;

    explicit GestureArena(Delivery deliverToViews);

    // Each returns whether the views get this phase of the touch.
    bool touchBegan(const std::shared_ptr<Touch>& touch);
    bool touchChanged(const std::shared_ptr<Touch>& touch);
    // Called after the touch's last phase was delivered.
    void touchFinished(const std::shared_ptr<Touch>& touch);

    // Used by GestureRecognizer.
    bool mayBegin(GestureRecognizer& recognizer) const;
    void recognizerBegan(GestureRecognizer& recognizer);

    void reset();

private:
    struct Entry {
        std::shared_ptr<Touch> touch;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        // The views get nothing more of the touch.
        bool withheld = false;
        // The views have not had the touch's began yet.
        bool beganHeldBack = false;
    };

    std::shared_ptr<Entry> find(const Touch& touch) const;
    bool viewsMayHave(Entry& entry);
    static bool holdsBack(const Entry& entry);
    static bool together(GestureRecognizer& a, GestureRecognizer& b);
    void withdrawFromViews(Entry& entry);

    Delivery deliverToViews_;
    std::vector<std::shared_ptr<Entry>> entries_;
};

}
