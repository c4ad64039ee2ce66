#include "Device/Accelerometer.h"

namespace kit {

Accelerometer& Accelerometer::shared()
{
    static Accelerometer accelerometer;
    return accelerometer;
}

void Accelerometer::setHardwareSource(std::shared_ptr<AccelerometerSource> source)
{
    std::lock_guard lock(mutex_);
    hardware_ = std::move(source);
}

void Accelerometer::inject(const std::vector<Acceleration>& samples)
{
    injected_.append(samples);
}

void Accelerometer::injectShake()
{
    std::vector<Acceleration> burst;
    for (int index = 0; index < kShakeBurstSamples; ++index) {
        // Back and forth, as a hand moves the phone.
        const double direction = index % 2 == 0 ? 1.0 : -1.0;
        burst.push_back({direction * kShakeBurstPeakG, 0, -1});
    }
    injected_.append(burst);
}

std::size_t Accelerometer::pendingInjectedSamples() const
{
    return injected_.pendingCount();
}

Acceleration Accelerometer::read()
{
    if (auto sample = injected_.nextSample())
        return *sample;
    std::shared_ptr<AccelerometerSource> hardware;
    {
        std::lock_guard lock(mutex_);
        hardware = hardware_;
    }
    if (hardware) {
        if (auto sample = hardware->nextSample())
            return *sample;
    }
    return Acceleration::atRest();
}

void Accelerometer::reset()
{
    injected_.clear();
    std::lock_guard lock(mutex_);
    hardware_.reset();
}

}
