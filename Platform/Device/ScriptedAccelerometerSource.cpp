/*
 * A mutex-guarded queue of scripted samples: append() adds at the back and nextSample() takes from
 * the front, so readings come out in the order given, across appends.
 */
#include "Device/ScriptedAccelerometerSource.h"

namespace kit {

void ScriptedAccelerometerSource::append(const std::vector<Acceleration>& samples)
{
    std::lock_guard lock(mutex_);
    samples_.insert(samples_.end(), samples.begin(), samples.end());
}

std::size_t ScriptedAccelerometerSource::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return samples_.size();
}

void ScriptedAccelerometerSource::clear()
{
    std::lock_guard lock(mutex_);
    samples_.clear();
}

std::optional<Acceleration> ScriptedAccelerometerSource::nextSample()
{
    std::lock_guard lock(mutex_);
    // An exhausted script gives no reading; it does not repeat the last one.
    if (samples_.empty())
        return std::nullopt;
    Acceleration sample = samples_.front();
    samples_.pop_front();
    return sample;
}

}
