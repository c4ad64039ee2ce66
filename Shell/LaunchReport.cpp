/*
 * Writes one flushed line per launch milestone, in order, as shown frames reach each.
 */
#include "LaunchReport.h"

#include <ostream>

LaunchReport::LaunchReport(Milestones milestones, std::ostream& out) : milestones_(std::move(milestones)), out_(out)
{
}

bool LaunchReport::frameShown()
{
    // One frame can reach several milestones, but a later one is never checked until every earlier
    // one is reported.
    while (!isComplete() && milestones_[next_].reached()) {
        out_ << "launch " << milestones_[next_].name << std::endl;
        ++next_;
    }
    return isComplete();
}

std::string LaunchReport::pendingName() const
{
    return isComplete() ? std::string() : milestones_[next_].name;
}

LaunchReport::Milestones LaunchReport::firstFrameOnly()
{
    return {{"first-frame", [] { return true; }}};
}
