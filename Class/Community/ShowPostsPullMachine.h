#pragma once

#include <optional>

// The rules of the board's two-way pull header, without a view: which state
// a pull of the table puts the header in, when a released pull switches the
// list, the table's top inset while the switch runs, and where the hint,
// the arrow and the join button stand.
//
// The header is normal at rest. Dragging the table's content below
// kPullThresholdPoints (strictly) puts it into pulling; dragging back above
// the threshold, still dragging, returns it to normal. Releasing while
// pulling, at or below the threshold, when the board is not busy switching,
// triggers a switch and
// the loading state, which lasts until the board has applied the new list's
// first page. A scroll that is not a drag changes no state.
//
// The two first-pull flags say whether the user has ever pulled away from
// the square, and from the own list. Until the flag of the list shown is
// set, the hint stands inside the header above the join button; once it is
// set, the hint stands above the table's content, where only a pull shows
// it, the button moves up, and the table keeps a top inset (at most
// kLoadingInsetPoints) while it loads, so the hint stays in view.
class ShowPostsPullMachine {
public:
    enum class State { Pulling = 0, Normal = 1, Loading = 2 };
    enum class ListKind { Square = 0, Own = 1 };
    enum class Drag { Dragging, NotDragging };

    struct PullFlags {
        bool leftSquare = false;
        bool leftOwnList = false;
    };

    // Content offsets y, in points.
    static constexpr double kPullThresholdPoints = -55;
    static constexpr double kLoadingInsetPoints = 34;
    static constexpr double kHintTopBeforeFirstPull = 9;
    static constexpr double kHintTopAfterFirstPull = -17;
    static constexpr double kButtonTopBeforeFirstPull = 30;
    static constexpr double kButtonTopAfterFirstPull = 15;
    // The arrow stands this much above the hint's top at rest.
    static constexpr double kArrowRaisePoints = 2;

    // What a scroll event asks of the header: a new state, and the table's
    // top inset to set.
    struct ScrollOutcome {
        std::optional<State> state;
        std::optional<double> insetTop;
        bool operator==(const ScrollOutcome&) const = default;
    };

    State state() const { return state_; }
    void setState(State state) { state_ = state; }
    ListKind postType() const { return postType_; }
    void setPostType(ListKind kind) { postType_ = kind; }
    const PullFlags& flags() const { return flags_; }
    void setFlags(PullFlags flags) { flags_ = flags; }

    // The scroll event at content offset `offsetY`. The state changes as it
    // reports; `busy` is the board switching.
    ScrollOutcome didScroll(double offsetY, Drag drag, bool busy);
    // The end of a drag: true when it switches the list. The caller then
    // lets the board switch, and sets the loading state.
    bool shouldTriggerSwitch(double offsetY, bool busy) const;

    // Whether the user has pulled away from the list shown.
    bool hasLeftShownList() const;
    bool hasLeftBothLists() const { return flags_.leftSquare && flags_.leftOwnList; }
    // The top inset the table takes when a switch starts.
    double insetTopAtSwitch() const { return hasLeftShownList() ? kLoadingInsetPoints : 0; }
    // The hint's top in the normal state.
    double hintTop() const { return hasLeftShownList() ? kHintTopAfterFirstPull : kHintTopBeforeFirstPull; }
    // The arrow's top while pulling.
    double arrowTopWhilePulling() const
    {
        return hasLeftBothLists() ? kHintTopAfterFirstPull : kHintTopBeforeFirstPull;
    }
    // Where the button moves on a return to normal; nothing: it stays.
    std::optional<double> buttonTopAtRest() const;

private:
    State state_ = State::Normal;
    ListKind postType_ = ListKind::Square;
    PullFlags flags_;
};
