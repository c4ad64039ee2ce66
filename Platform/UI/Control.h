#pragma once

#include "UI/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A view that turns touches into actions: buttons, and later switches, page
// controls and text fields. A control tracks a touch that begins on it:
// touch down on landing; while the finger moves it stays highlighted inside
// the bounds grown by kTrackingMarginPoints on every side and reports drags
// inside, outside, and the crossings; on lifting, touch up inside within
// that area, else touch up outside; touch cancel when the system cancels the
// touch (a scroll view taking it over). Highlighting ends before the
// up-inside, up-outside or cancel actions run. A disabled control takes no
// part: its touches pass up the responder chain.
//
// Actions are registered per event as (target, action name, handler). The
// target is held weakly: once it is gone its actions are skipped. The same
// target and action name registered twice for an event runs once. An event
// runs its actions in the order they were registered.
namespace kit {

enum class ControlEvents : unsigned {
    None = 0,
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x0FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};

template <>
struct IsFlagSet<ControlEvents> : std::true_type {};

// A control's state; Normal is the absence of the other flags.
enum class ControlState : unsigned {
    Normal = 0,
    Highlighted = 1u << 0,
    Disabled = 1u << 1,
    Selected = 1u << 2,
};

template <>
struct IsFlagSet<ControlState> : std::true_type {};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Handler = std::function<void(Control& sender)>;

    // How far outside its bounds a finger may go and still count as inside.
    static constexpr double kTrackingMarginPoints = 70;

    static std::shared_ptr<Control> create(const Rect& frame = {});

    Control(Token, const Rect& frame);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    ControlState state() const;

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);

    // Runs `handler` for each of `events` while `target` lives.
    void addTarget(const std::shared_ptr<const void>& target, std::string action, ControlEvents events,
                   Handler handler);

    // The same for a member function of the target, named by `action`.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, std::string action, void (T::*method)(Control&),
                   ControlEvents events)
    {
        std::weak_ptr<T> weak = target;
        addTarget(std::shared_ptr<const void>(target), std::move(action), events,
                  [weak, method](Control& sender) {
                      if (auto strong = weak.lock()) {
                          ((*strong).*method)(sender);
                      }
                  });
    }

    // An action with no target: it runs as long as it is registered.
    void addAction(std::string action, ControlEvents events, Handler handler);

    // Removes the actions of `target` (nullptr: of every target) named
    // `action` (empty: every action) for `events`.
    void removeTarget(const void* target, const std::string& action, ControlEvents events);

    // The live targets, each once, in registration order.
    std::vector<std::shared_ptr<const void>> allTargets() const;
    // The action names registered for `target` and `event`.
    std::vector<std::string> actionsForTarget(const void* target, ControlEvents event) const;

    void sendActionsForControlEvents(ControlEvents events);

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    // Called after enabled, highlighted or selected changed.
    virtual void stateDidChange() {}

    // Whether a point (in the control's coordinates) counts as inside
    // while tracking.
    bool isInsideTrackingArea(Point point) const;

private:
    struct Action {
        const void* targetKey;
        std::weak_ptr<const void> target;
        bool hasTarget;
        std::string name;
        ControlEvents event;
        Handler handler;
    };

    void addEntries(const void* key, const std::weak_ptr<const void>& target, bool hasTarget, const std::string& name,
                    ControlEvents events, const Handler& handler);

    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
    std::vector<Action> actions_;
};

}
