/*
 * Turns the touches a view receives into control events and runs the actions registered for them.
 * Registration splits an event set into one Action per single-bit event, so sending, removal and
 * lookup each test one bit against a set. touchesBegan starts tracking; touchesMoved and
 * touchesEnded act only while it lasts; each handler sets highlighting before it sends its events.
 */
#include "UI/Control.h"

#include "UI/Touch.h"

#include <algorithm>

namespace kit {

std::shared_ptr<Control> Control::create(const Rect& frame)
{
    return std::make_shared<Control>(Token{}, frame);
}

Control::Control(Token token, const Rect& frame) : View(token, frame) {}

// Returns early when nothing changes, so stateDidChange() and markChanged() run only on a real
// flip; the two setters below work the same way.
void Control::setEnabled(bool enabled)
{
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    stateDidChange();
    markChanged();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_) {
        return;
    }
    highlighted_ = highlighted;
    stateDidChange();
    markChanged();
}

void Control::setSelected(bool selected)
{
    if (selected == selected_) {
        return;
    }
    selected_ = selected;
    stateDidChange();
    markChanged();
}

// Combines the flags into one set: a highlighted, disabled control gives Highlighted | Disabled,
// and an enabled, plain one gives Normal (0).
ControlState Control::state() const
{
    ControlState state = ControlState::Normal;
    if (highlighted_) {
        state |= ControlState::Highlighted;
    }
    if (!enabled_) {
        state |= ControlState::Disabled;
    }
    if (selected_) {
        state |= ControlState::Selected;
    }
    return state;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment alignment)
{
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment alignment)
{
    verticalAlignment_ = alignment;
    setNeedsLayout();
}

void Control::addTarget(const std::shared_ptr<const void>& target, std::string action, ControlEvents events,
                        Handler handler)
{
    // The raw pointer is the key for duplicate checks and removal. A null target registers with no
    // target, as addAction does, and shares that action's duplicate check.
    addEntries(target.get(), target, target != nullptr, action, events, handler);
}

void Control::addAction(std::string action, ControlEvents events, Handler handler)
{
    addEntries(nullptr, {}, false, action, events, handler);
}

void Control::addEntries(const void* key, const std::weak_ptr<const void>& target, bool hasTarget,
                         const std::string& name, ControlEvents events, const Handler& handler)
{
    // An empty handler registers nothing.
    if (!handler) {
        return;
    }
    // Walks the set bit by bit: bits & (~bits + 1) isolates the lowest set bit and bits &= bits -
    // 1 clears it, so TouchDown | TouchUpInside (0x41) yields 0x01, then 0x40.
    for (unsigned bits = static_cast<unsigned>(events); bits != 0; bits &= bits - 1) {
        const auto event = static_cast<ControlEvents>(bits & (~bits + 1));
        const bool present = std::any_of(actions_.begin(), actions_.end(), [&](const Action& a) {
            return a.targetKey == key && a.name == name && a.event == event;
        });
        // A (key, name, event) already present keeps its first handler; the new one is dropped for
        // that event only.
        if (!present) {
            actions_.push_back({key, target, hasTarget, name, event, handler});
        }
    }
}

void Control::removeTarget(const void* target, const std::string& action, ControlEvents events)
{
    // Each stored event is a single bit, so hasFlag(events, a.event) asks whether it lies in
    // `events`. Target-less actions have a null key, so only a null `target` removes them, and
    // that matches every entry.
    std::erase_if(actions_, [&](const Action& a) {
        return (target == nullptr || a.targetKey == target) && (action.empty() || a.name == action) &&
               hasFlag(events, a.event);
    });
}

std::vector<std::shared_ptr<const void>> Control::allTargets() const
{
    std::vector<std::shared_ptr<const void>> targets;
    for (const auto& action : actions_) {
        // Target-less entries hold an empty weak pointer, so they lock to null and are skipped,
        // like dead targets.
        auto target = action.target.lock();
        if (target && std::find(targets.begin(), targets.end(), target) == targets.end()) {
            targets.push_back(std::move(target));
        }
    }
    return targets;
}

std::vector<std::string> Control::actionsForTarget(const void* target, ControlEvents event) const
{
    std::vector<std::string> names;
    for (const auto& action : actions_) {
        // Matches by key alone, so a null `target` lists the target-less actions and a dead
        // target's entries still match. A name registered for several events in `event` appears
        // once per event.
        if (action.targetKey == target && hasFlag(event, action.event)) {
            names.push_back(action.name);
        }
    }
    return names;
}

void Control::sendActionsForControlEvents(ControlEvents events)
{
    // Handlers may remove actions or drop the control: run from a copy, and
    // keep the control alive until they are done.
    const auto self = shared_from_this();
    // Filtered in registration order, so a call with several events runs the matching actions in
    // the order they were added, not grouped by event.
    std::vector<Action> due;
    std::copy_if(actions_.begin(), actions_.end(), std::back_inserter(due),
                 [&](const Action& a) { return hasFlag(events, a.event); });
    for (const auto& action : due) {
        if (!action.hasTarget) {
            action.handler(*this);
            continue;
        }
        if (const auto target = action.target.lock()) {
            action.handler(*this);
        }
    }
}

bool Control::isInsideTrackingArea(Point point) const
{
    // A negative inset grows the rectangle: bounds of 100 by 44 become (-70, -70, 240, 184), so a
    // finger at (150, 20) still counts as inside.
    return bounds().insetBy(-kTrackingMarginPoints, -kTrackingMarginPoints).contains(point);
}

void Control::touchesBegan(const Touches& touches)
{
    // A disabled control, or an empty set, leaves the touches to View's handling; only the first
    // touch is tracked.
    if (!enabled_ || touches.empty()) {
        View::touchesBegan(touches);
        return;
    }
    const auto& touch = touches.front();
    tracking_ = true;
    touchInside_ = true;
    // Highlighting comes first, so TouchDown handlers see it set.
    setHighlighted(true);
    ControlEvents events = ControlEvents::TouchDown;
    if (touch->tapCount() > 1) {
        events |= ControlEvents::TouchDownRepeat;
    }
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const Touches& touches)
{
    if (!tracking_ || touches.empty()) {
        View::touchesMoved(touches);
        return;
    }
    const bool wasInside = touchInside_;
    touchInside_ = isInsideTrackingArea(touches.front()->locationInView(this));
    // Highlighting follows the finger in and out of the grown area; setHighlighted's early return
    // limits state changes to the crossings.
    setHighlighted(touchInside_);
    ControlEvents events = touchInside_ ? ControlEvents::TouchDragInside : ControlEvents::TouchDragOutside;
    // A crossing sends both events in one call, e.g. TouchDragOutside | TouchDragExit on the move
    // that leaves.
    if (touchInside_ != wasInside) {
        events |= touchInside_ ? ControlEvents::TouchDragEnter : ControlEvents::TouchDragExit;
    }
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const Touches& touches)
{
    if (!tracking_ || touches.empty()) {
        View::touchesEnded(touches);
        return;
    }
    touchInside_ = isInsideTrackingArea(touches.front()->locationInView(this));
    // Tracking and highlighting end before the up actions run.
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(touchInside_ ? ControlEvents::TouchUpInside : ControlEvents::TouchUpOutside);
}

void Control::touchesCancelled(const Touches& touches)
{
    if (!tracking_) {
        View::touchesCancelled(touches);
        return;
    }
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvents::TouchCancel);
}

}
