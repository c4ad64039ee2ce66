#include "Community/ShowPostsPullMachine.h"

#include <algorithm>

ShowPostsPullMachine::ScrollOutcome ShowPostsPullMachine::didScroll(double offsetY, Drag drag, bool busy)
{
    if (state_ == State::Loading) {
        const double top = hasLeftShownList() ? std::clamp(-offsetY, 0.0, kLoadingInsetPoints) : 0.0;
        return {.state = std::nullopt, .insetTop = top};
    }
    if (drag != Drag::Dragging)
        return {};
    ScrollOutcome outcome{.state = std::nullopt, .insetTop = 0.0};
    if (state_ == State::Pulling && offsetY > kPullThresholdPoints && offsetY < 0 && !busy) {
        outcome.state = State::Normal;
    } else if (state_ == State::Normal && offsetY < kPullThresholdPoints && !busy) {
        outcome.state = State::Pulling;
    }
    if (outcome.state)
        state_ = *outcome.state;
    return outcome;
}

bool ShowPostsPullMachine::shouldTriggerSwitch(double offsetY, bool busy) const
{
    // Only a pull that reached the pulling state switches: a release at the
    // threshold itself, or during a switch, would leave the header loading
    // with no list on its way.
    return state_ == State::Pulling && offsetY <= kPullThresholdPoints && !busy;
}

bool ShowPostsPullMachine::hasLeftShownList() const
{
    return postType_ == ListKind::Own ? flags_.leftOwnList : flags_.leftSquare;
}

std::optional<double> ShowPostsPullMachine::buttonTopAtRest() const
{
    if (hasLeftShownList())
        return kButtonTopAfterFirstPull;
    return std::nullopt;
}
