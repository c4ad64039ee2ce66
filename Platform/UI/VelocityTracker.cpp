#include "UI/VelocityTracker.h"

#include <algorithm>

namespace kit {

void VelocityTracker::reset()
{
    samples_.clear();
}

void VelocityTracker::addSample(Clock::TimePoint time, Point location)
{
    if (!samples_.empty() && samples_.back().time == time) {
        samples_.back().location = location;
    } else {
        samples_.push_back({time, location});
    }
    // Two samples stay even when both are old: the older one tells that the
    // finger rested, rather than leaving a lone sample without a speed.
    while (samples_.size() > 2 && samples_.front().time < time - kWindowSeconds) {
        samples_.pop_front();
    }
}

Point VelocityTracker::velocity() const
{
    if (samples_.empty()) {
        return {};
    }
    const Sample& last = samples_.back();
    const auto first = std::find_if(samples_.begin(), samples_.end(), [&](const Sample& sample) {
        return sample.time >= last.time - kWindowSeconds;
    });
    const double seconds = last.time - first->time;
    if (seconds <= 0) {
        return {};
    }
    return {(last.location.x - first->location.x) / seconds, (last.location.y - first->location.y) / seconds};
}

}
