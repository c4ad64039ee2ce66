/*
 * Attaches recognisers to views through a table keyed by view address, runs each recogniser's
 * state machine and fires its target actions. The arena feeds touches in through beginTracking,
 * deliver and stopTracking. Subclasses move the state through setState, which asks the delegate
 * and the arena before a gesture begins and tells the arena when it does.
 */
#include "UI/GestureRecognizer.h"

#include "UI/GestureArena.h"
#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <algorithm>
#include <unordered_map>

namespace kit {

namespace {

// The recognisers each view holds. Views keep their recognisers here rather
// than in a member so that the view class stays free of gesture handling;
// an entry goes when its view is gone (checked on every use, since a new view
// may take a dead one's address).
struct Attachment {
    std::weak_ptr<View> view;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
};

std::unordered_map<const View*, Attachment>& attachments()
{
    static std::unordered_map<const View*, Attachment> table;
    return table;
}

void dropDeadViews()
{
    std::erase_if(attachments(), [](const auto& item) { return item.second.view.expired(); });
}

GestureArena& arena()
{
    return Screen::main().touches().gestures();
}

}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addToView(const std::shared_ptr<GestureRecognizer>& recognizer,
                                  const std::shared_ptr<View>& view)
{
    if (!recognizer || !view) {
        return;
    }
    // Detaching first keeps each recogniser on one view at most.
    recognizer->removeFromView();
    // Must come before operator[] below, or a stale entry at a reused address would hand the new
    // view the dead view's recognisers.
    dropDeadViews();
    auto& attachment = attachments()[view.get()];
    attachment.view = view;
    attachment.recognizers.push_back(recognizer);
    recognizer->view_ = view;
}

void GestureRecognizer::removeFromView()
{
    const auto view = view_.lock();
    view_.reset();
    if (!view) {
        return;
    }
    // shared_from_this needs the recogniser to be owned by a shared_ptr; the emptied entry stays
    // in the table until its view dies.
    const auto self = shared_from_this();
    const auto at = attachments().find(view.get());
    if (at != attachments().end()) {
        std::erase(at->second.recognizers, self);
    }
}

std::vector<std::shared_ptr<GestureRecognizer>> GestureRecognizer::recognizersOf(const View& view)
{
    const auto at = attachments().find(&view);
    if (at == attachments().end() || at->second.view.expired()) {
        return {};
    }
    // Returns a copy, so callers may iterate while recognisers are added or removed.
    return at->second.recognizers;
}

void GestureRecognizer::addTarget(const std::shared_ptr<const void>& target, Action action)
{
    if (action) {
        // A null target registers as a target-less action; repeated registrations are all kept and
        // each runs.
        targets_.push_back({target != nullptr, target.get(), target, std::move(action)});
    }
}

void GestureRecognizer::addAction(Action action)
{
    if (action) {
        targets_.push_back({false, nullptr, {}, std::move(action)});
    }
}

void GestureRecognizer::removeTarget(const void* target)
{
    // Target-less actions are never removed here.
    std::erase_if(targets_, [&](const Target& entry) { return entry.hasTarget && entry.key == target; });
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled_) {
        return;
    }
    // Disabling stops whatever is under way: an active gesture is cancelled, which runs its
    // actions; a Possible one that tracks touches fails; an idle one resets. Finished states stay
    // until restartIfFinished.
    if (state_ == State::Began || state_ == State::Changed) {
        setState(State::Cancelled);
    } else if (state_ == State::Possible && !touches_.empty()) {
        setState(State::Failed);
    } else if (state_ == State::Possible) {
        reset();
    }
}

Point GestureRecognizer::locationInView(const View* view) const
{
    Point screenPoint = lastScreenLocation_;
    // Uses the centroid of the tracked touches: touches at (0, 0) and (100, 50) give (50, 25).
    // With none, the last delivered location is used.
    if (!touches_.empty()) {
        Point sum;
        for (const auto& touch : touches_) {
            sum.x += touch->screenLocation().x;
            sum.y += touch->screenLocation().y;
        }
        screenPoint = {sum.x / double(touches_.size()), sum.y / double(touches_.size())};
    }
    if (view) {
        return view->convertPointFromScreen(screenPoint);
    }
    // With no view given, the point is in the window of the recogniser's own view, or in screen
    // coordinates when there is no window.
    const auto own = view_.lock();
    const auto window = own ? own->window() : nullptr;
    return window ? window->convertPointFromScreen(screenPoint) : screenPoint;
}

bool GestureRecognizer::isFinished() const
{
    return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
}

void GestureRecognizer::setState(State state)
{
    // Keeps the recogniser alive through actions that may detach it.
    const auto self = shared_from_this();
    const State old = state_;
    const bool active = old == State::Began || old == State::Changed;
    switch (state) {
    case State::Possible:
        // Requests to go back to Possible are ignored; only restartIfFinished resets.
        return;
    case State::Began:
    case State::Ended:
        // From Possible, Began and Ended both count as the gesture's start: each must pass
        // isAllowedToBegin, becomes Failed on refusal, and is reported to the arena before the
        // actions run.
        if (old == State::Possible) {
            if (!isAllowedToBegin()) {
                state_ = State::Failed;
                return;
            }
            state_ = state;
            arena().recognizerBegan(*this);
            runActions();
        } else if (state == State::Ended && active) {
            state_ = State::Ended;
            runActions();
        }
        return;
    case State::Changed:
    case State::Cancelled:
        // Changed and Cancelled apply only to an active gesture; from any other state they do
        // nothing.
        if (active) {
            state_ = state;
            runActions();
        }
        return;
    case State::Failed:
        // Only a Possible recogniser can fail; later failures are ignored.
        if (old == State::Possible) {
            state_ = State::Failed;
        }
        return;
    }
}

bool GestureRecognizer::isAllowedToBegin()
{
    // Checked in order: enabled, the subclass's canBegin(), the delegate, then the rivals on
    // shared touches through the arena.
    if (!enabled_ || !canBegin()) {
        return false;
    }
    const auto delegate = delegate_.lock();
    if (delegate && !delegate->gestureRecognizerShouldBegin(*this)) {
        return false;
    }
    return arena().mayBegin(*this);
}

void GestureRecognizer::runActions()
{
    // Runs from a copy, so actions may add or remove targets.
    const auto due = targets_;
    for (const auto& entry : due) {
        if (!entry.hasTarget) {
            entry.action(*this);
        } else if (const auto target = entry.target.lock()) {
            entry.action(*this);
        }
    }
}

void GestureRecognizer::beginTracking(const std::shared_ptr<Touch>& touch)
{
    touches_.push_back(touch);
    lastScreenLocation_ = touch->screenLocation();
}

void GestureRecognizer::deliver(const Touch& touch)
{
    lastScreenLocation_ = touch.screenLocation();
    switch (touch.phase()) {
    case TouchPhase::Began:
        touchBegan(touch);
        break;
    case TouchPhase::Moved:
    // A stationary touch is handled as a move.
    case TouchPhase::Stationary:
        touchMoved(touch);
        break;
    case TouchPhase::Ended:
        touchEnded(touch);
        break;
    case TouchPhase::Cancelled:
        touchCancelled(touch);
        break;
    }
}

void GestureRecognizer::stopTracking(const std::shared_ptr<Touch>& touch)
{
    std::erase(touches_, touch);
}

void GestureRecognizer::restartIfFinished()
{
    // Waits until every touch has been let go, so a gesture that finished mid-touch stays finished
    // for that touch's remaining phases.
    if (isFinished() && touches_.empty()) {
        state_ = State::Possible;
        reset();
    }
}

}
