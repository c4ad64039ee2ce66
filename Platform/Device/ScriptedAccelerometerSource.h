#pragma once

#include "Device/AccelerometerSource.h"

#include <deque>
#include <mutex>
#include <vector>

// Samples given in advance and handed out one a read, in order: a test's
// script, or the burst that the desktop shell's shake key stands for. Once
// the script has run out it has no reading. Safe from any thread.
namespace kit {

class ScriptedAccelerometerSource : public AccelerometerSource {
public:
    void append(const std::vector<Acceleration>& samples);
    std::size_t pendingCount() const;
    void clear();

    std::optional<Acceleration> nextSample() override;

private:
    mutable std::mutex mutex_;
    std::deque<Acceleration> samples_;
};

}
