#pragma once

#include "Graphics/Geometry.h"
#include "UI/Touch.h"

#include <functional>
#include <memory>
#include <vector>

// A gesture recogniser watches the touches that land on its view (or on any
// of the view's descendants) and decides whether they make its gesture: a
// tap, a long press, a pan. The subclasses decide; this base keeps the state
// machine, the actions and the rules shared by all of them.
//
// States: a recogniser starts Possible. A discrete gesture (a tap) goes
// straight to Recognized; a continuous one (a pan) goes to Began, Changed any
// number of times, then Ended or Cancelled. One that sees its gesture is not
// happening goes to Failed. Recognized and Ended are the same state. Before
// leaving Possible for Began or Recognized it asks its delegate
// (gestureRecognizerShouldBegin) and fails when the answer is no. Once it
// has begun, the other recognisers on the same touches fail, unless a
// delegate of either allows the two together; and when cancelsTouchesInView
// is set (the default) the view under the finger gets touchesCancelled and
// sees nothing more of those touches (it is told before the recogniser's
// actions run). With delaysTouchesBegan the view sees
// nothing of a touch until the recogniser fails.
//
// Actions run at Began, Changed, Recognized/Ended and Cancelled, in the order
// they were added; an action with a target runs only while the target lives.
// A recogniser that finished (Recognized, Ended, Cancelled, Failed) shows
// that state until its next touch begins, then starts Possible again.
//
// A view keeps the recognisers added to it for as long as it lives (the view
// holds them; a recogniser's view() is a weak back reference). Actions must
// therefore capture the view, or whatever owns the view, weakly.
//
// A disabled recogniser receives no touches; disabling one that is tracking
// cancels (or fails) it. Main thread only.
namespace kit {

class View;
class GestureArena;
class GestureRecognizer;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

// Answers a recogniser's questions; every answer has a default.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;

    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& /*recognizer*/) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& /*recognizer*/, const Touch& /*touch*/)
    {
        return true;
    }
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer& /*recognizer*/,
                                                                GestureRecognizer& /*other*/)
    {
        return false;
    }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using State = GestureRecognizerState;
    using Action = std::function<void(GestureRecognizer& recognizer)>;

    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // Attaches `recognizer` to `view`, detaching it from a view it had.
    static void addToView(const std::shared_ptr<GestureRecognizer>& recognizer, const std::shared_ptr<View>& view);
    void removeFromView();
    // The recognisers attached to `view`, in the order they were added.
    static std::vector<std::shared_ptr<GestureRecognizer>> recognizersOf(const View& view);
    std::shared_ptr<View> view() const { return view_.lock(); }

    // Runs `action` while `target` lives.
    void addTarget(const std::shared_ptr<const void>& target, Action action);
    // An action with no target: it runs as long as the recogniser lives.
    void addAction(Action action);
    void removeTarget(const void* target);

    State state() const { return state_; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }

    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }

    // Where the gesture is, in `view`'s coordinates (the window's for
    // nullptr): the centre of its touches, or where the last one lifted.
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    bool isFinished() const;

protected:
    // Subclasses pass it on, so that recognisers are made by create() only
    // and are always held by std::shared_ptr.
    struct Token {
        explicit Token() = default;
    };

    GestureRecognizer() = default;

    // What a subclass watches: one touch at a time, in the phase it is in.
    virtual void touchBegan(const Touch& /*touch*/) {}
    virtual void touchMoved(const Touch& /*touch*/) {}
    virtual void touchEnded(const Touch& /*touch*/) {}
    virtual void touchCancelled(const Touch& /*touch*/) {}
    // Clears the subclass's own state when the recogniser starts Possible again.
    virtual void reset() {}
    // A condition of the subclass for beginning, asked before the delegate.
    virtual bool canBegin() { return true; }

    // Moves the state machine (see above); transitions that make no sense
    // (Changed while Possible, anything after a final state) are ignored.
    void setState(State state);

    const std::vector<std::shared_ptr<Touch>>& touches() const { return touches_; }

private:
    friend class GestureArena;

    struct Target {
        bool hasTarget;
        const void* key;
        std::weak_ptr<const void> target;
        Action action;
    };

    // Used by GestureArena.
    void beginTracking(const std::shared_ptr<Touch>& touch);
    void deliver(const Touch& touch);
    void stopTracking(const std::shared_ptr<Touch>& touch);
    void restartIfFinished();

    bool isAllowedToBegin();
    void runActions();

    std::weak_ptr<View> view_;
    std::vector<Target> targets_;
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<std::shared_ptr<Touch>> touches_;
    Point lastScreenLocation_;
};

}
