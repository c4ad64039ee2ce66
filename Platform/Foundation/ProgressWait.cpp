/*
 * Runs a wait loop over a condition and a watch. Each pass reads the watch's movement count, and
 * any change restarts the idle window. The host's turn is then handed the real seconds left until
 * the nearer of the idle end and the cap. A wait that gives up builds its report from the watch's
 * list of work under way.
 */
#include "Foundation/ProgressWait.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace kit {

namespace {

// %g drops trailing zeros, so 60 reads "60" and 0.5 reads "0.5".
std::string describeSeconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

}

ProgressWait::ProgressWait(std::string waitingFor) : ProgressWait(std::move(waitingFor), Limits{}, Watch{}) {}

ProgressWait::ProgressWait(std::string waitingFor, Limits limits)
    : ProgressWait(std::move(waitingFor), limits, Watch{})
{
}

ProgressWait::ProgressWait(std::string waitingFor, Limits limits, Watch watch)
    : waitingFor_(std::move(waitingFor)), limits_(limits), watch_(std::move(watch))
{
}

double ProgressWait::realSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressWait::Result ProgressWait::until(const std::function<bool()>& condition, const Turn& turn) const
{
    const double start = watch_.now();
    const double cap = start + limits_.capSeconds;
    std::uint64_t movements = watch_.movements();
    double lastMoved = start;
    while (!condition()) {
        const double now = watch_.now();
        // Only a change of the count matters, not its size or direction.
        if (const std::uint64_t seen = watch_.movements(); seen != movements) {
            movements = seen;
            lastMoved = now;
        }
        const double idleEnd = lastMoved + limits_.idleSeconds;
        if (now >= idleEnd)
            return gaveUp("nothing moved for " + describeSeconds(limits_.idleSeconds) + " s");
        if (now >= cap)
            return gaveUp("it did not happen within " + describeSeconds(limits_.capSeconds) +
                          " s, though things kept moving");
        // The turn lasts at most until the next moment a check could give up: started at 0, last
        // moved at 10 and now at 15, with limits 60 and 600, the turn gets min(70, 600) - 15 = 55
        // s.
        turn(std::min(idleEnd, cap) - now);
    }
    return {};
}

ProgressWait::Result ProgressWait::gaveUp(const std::string& why) const
{
    // Each line of work under way is joined with "; " after "under way: ".
    std::string failure = "gave up waiting for " + waitingFor_ + ": " + why + "; ";
    const std::vector<std::string> underWay = watch_.underWay();
    if (underWay.empty())
        return {failure + "nothing was under way"};
    failure += "under way: ";
    for (std::size_t index = 0; index < underWay.size(); ++index)
        failure += (index ? "; " : "") + underWay[index];
    return {failure};
}

}
