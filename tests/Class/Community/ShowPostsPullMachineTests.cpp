/*
 * Drives ShowPostsPullMachine through table-driven cases. Each case sets the list kind, the flags
 * and a start state, then feeds scroll offsets with a drag flag and a busy flag to didScroll. It
 * checks the resulting state and the top inset that didScroll reports. Other cases check that a
 * busy board blocks both state changes and switching, that shouldTriggerSwitch fires only on
 * release while Pulling, and where the flags place the hint, arrow and button.
 */
#include "Community/ShowPostsPullMachine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using State = ShowPostsPullMachine::State;
using Drag = ShowPostsPullMachine::Drag;
using ListKind = ShowPostsPullMachine::ListKind;

// One scroll event and its expected result; an empty insetTop means didScroll must report no inset
// at all, which is not the same as an inset of zero.
struct Step {
    double offset;
    Drag drag;
    State state;
    std::optional<double> insetTop;
};

// A named run of steps on one machine, so each step starts from the state the step before it left.
struct Walk {
    std::string name;
    ListKind kind;
    ShowPostsPullMachine::PullFlags flags;
    State start;
    std::vector<Step> steps;
};

TEST(ShowPostsPullMachineTest, DragStepsMoveTheStateAndTheInset)
{
    // The walks show a strict drag threshold: -55 stays Normal while -55.5 pulls. In the first
    // Loading walk the inset is the pull depth capped at 34: -50 gives 34, -20 gives 20 and 15
    // gives 0.
    const std::vector<Walk> walks = {
        {"exactly at the threshold stays normal; past it pulls",
         ListKind::Square,
         {},
         State::Normal,
         {{-30, Drag::Dragging, State::Normal, 0.0},
          {-55, Drag::Dragging, State::Normal, 0.0},
          {-55.5, Drag::Dragging, State::Pulling, 0.0}}},
        {"back above the threshold while dragging returns to normal",
         ListKind::Square,
         {},
         State::Normal,
         {{-70, Drag::Dragging, State::Pulling, 0.0},
          {-40, Drag::Dragging, State::Normal, 0.0},
          {-60, Drag::Dragging, State::Pulling, 0.0}}},
        {"a scroll that is no drag changes nothing",
         ListKind::Square,
         {},
         State::Normal,
         {{-80, Drag::NotDragging, State::Normal, std::nullopt}, {-10, Drag::NotDragging, State::Normal, std::nullopt}}},
        {"pulling above the content's top is no return to normal",
         ListKind::Own,
         {},
         State::Pulling,
         {{10, Drag::Dragging, State::Pulling, 0.0}}},
        {"loading with the shown list's flag: the inset follows the pull up to 34",
         ListKind::Own,
         {.leftSquare = false, .leftOwnList = true},
         State::Loading,
         {{-50, Drag::Dragging, State::Loading, 34.0},
          {-20, Drag::Dragging, State::Loading, 20.0},
          {15, Drag::NotDragging, State::Loading, 0.0}}},
        {"loading without the shown list's flag keeps no inset",
         ListKind::Square,
         {.leftSquare = false, .leftOwnList = true},
         State::Loading,
         {{-50, Drag::Dragging, State::Loading, 0.0}, {-80, Drag::NotDragging, State::Loading, 0.0}}},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        // A fresh machine for each walk; the setters run before any scroll, so the first step
        // already sees the walk's kind, flags and state.
        ShowPostsPullMachine machine;
        machine.setPostType(walk.kind);
        machine.setFlags(walk.flags);
        machine.setState(walk.start);
        for (const Step& step : walk.steps) {
            SCOPED_TRACE(step.offset);
            // The false argument marks the board as not busy; the busy case is tested separately.
            const auto outcome = machine.didScroll(step.offset, step.drag, false);
            EXPECT_EQ(machine.state(), step.state);
            EXPECT_EQ(outcome.insetTop, step.insetTop);
        }
    }
}

TEST(ShowPostsPullMachineTest, ABusyBoardFreezesTheState)
{
    ShowPostsPullMachine machine;
    // An idle board would pull at -80, but with the busy flag set the state stays Normal.
    machine.didScroll(-80, Drag::Dragging, true);
    EXPECT_EQ(machine.state(), State::Normal);
    machine.setState(State::Pulling);
    // On an idle board -20 would drop Pulling back to Normal; the busy flag keeps it.
    machine.didScroll(-20, Drag::Dragging, true);
    EXPECT_EQ(machine.state(), State::Pulling);
    EXPECT_FALSE(machine.shouldTriggerSwitch(-80, true));
}

TEST(ShowPostsPullMachineTest, OnlyAReleaseWhilePullingSwitchesTheList)
{
    struct Row {
        State state;
        double offset;
        bool switches;
    };
    // Release uses an inclusive bound, so Pulling at -55 switches even though a drag to -55 stays
    // Normal; -40 is too shallow, and Normal or Loading never switches however deep.
    const std::vector<Row> rows = {
        {State::Pulling, -56, true},   {State::Pulling, -55, true},  {State::Pulling, -40, false},
        {State::Normal, -55, false},   {State::Normal, -90, false},  {State::Loading, -90, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        ShowPostsPullMachine machine;
        machine.setState(row.state);
        EXPECT_EQ(machine.shouldTriggerSwitch(row.offset, false), row.switches);
    }
}

TEST(ShowPostsPullMachineTest, TheFlagsPlaceTheHintTheArrowAndTheButton)
{
    struct Row {
        ListKind kind;
        ShowPostsPullMachine::PullFlags flags;
        double hintTop;
        double arrowWhilePulling;
        std::optional<double> buttonTop;
        double insetAtSwitch;
    };
    // Square reads leftSquare and Own reads leftOwnList. When that flag is set, the hint moves
    // from 9 to -17, a button appears at 15 and the switch inset becomes 34. In these rows the
    // arrow moves only when both flags are set.
    const std::vector<Row> rows = {
        {ListKind::Square, {false, false}, 9, 9, std::nullopt, 0},
        {ListKind::Square, {true, false}, -17, 9, 15.0, 34},
        {ListKind::Own, {true, false}, 9, 9, std::nullopt, 0},
        {ListKind::Own, {false, true}, -17, 9, 15.0, 34},
        {ListKind::Own, {true, true}, -17, -17, 15.0, 34},
    };
    for (const Row& row : rows) {
        // Packs the row into one trace number: ten times the kind's value, plus 2 for leftSquare
        // and 1 for leftOwnList.
        SCOPED_TRACE(int(row.kind) * 10 + int(row.flags.leftSquare) * 2 + int(row.flags.leftOwnList));
        ShowPostsPullMachine machine;
        machine.setPostType(row.kind);
        machine.setFlags(row.flags);
        EXPECT_EQ(machine.hintTop(), row.hintTop);
        EXPECT_EQ(machine.arrowTopWhilePulling(), row.arrowWhilePulling);
        EXPECT_EQ(machine.buttonTopAtRest(), row.buttonTop);
        EXPECT_EQ(machine.insetTopAtSwitch(), row.insetAtSwitch);
    }
}

}
