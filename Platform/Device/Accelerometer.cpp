/*
 * Gives each read the first sample from four sources in turn: the injected script, then the shake
 * burst while its time lasts, then the hardware source, then the at-rest reading. The mutex guards
 * the hardware pointer, the shake, its end time and the reader count. A shake is bounded by the
 * clock as well as by its burst, and once the clock passes its end whatever remains is dropped.
 */
#include "Device/Accelerometer.h"

#include "Foundation/Clock.h"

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
        // The sign alternates, so the burst reads +2.6 g, -2.6 g and so on along x for twelve
        // samples, with z at rest.
        burst.push_back({direction * kShakeBurstPeakG, 0, -1});
    }
    std::lock_guard lock(mutex_);
    shake_.clear();
    shake_.append(burst);
    // Replaces any shake still running rather than adding to it, and the new one lasts
    // kShakeSeconds from now.
    shakeEndsAt_ = Clock::now() + kShakeSeconds;
}

std::size_t Accelerometer::pendingInjectedSamples() const
{
    std::lock_guard lock(mutex_);
    // A shake past its end counts nothing here, although its unread samples are only cleared by
    // the next read.
    const bool shaking = Clock::now() <= shakeEndsAt_;
    return injected_.pendingCount() + (shaking ? shake_.pendingCount() : 0);
}

std::optional<Acceleration> Accelerometer::nextShakeSample()
{
    std::lock_guard lock(mutex_);
    if (Clock::now() > shakeEndsAt_) {
        shake_.clear();
        return std::nullopt;
    }
    return shake_.nextSample();
}

Acceleration Accelerometer::read()
{
    if (auto sample = injected_.nextSample())
        return *sample;
    if (auto sample = nextShakeSample())
        return *sample;
    std::shared_ptr<AccelerometerSource> hardware;
    {
        std::lock_guard lock(mutex_);
        // The pointer is copied under the lock and used outside it, so replacing the source
        // meanwhile does not destroy the one being read.
        hardware = hardware_;
    }
    if (hardware) {
        if (auto sample = hardware->nextSample())
            return *sample;
    }
    return Acceleration::atRest();
}

void Accelerometer::readerStarted()
{
    std::lock_guard lock(mutex_);
    ++readers_;
}

void Accelerometer::readerStopped()
{
    std::lock_guard lock(mutex_);
    // A stop without a matching start leaves the count at zero.
    if (readers_ > 0)
        --readers_;
}

bool Accelerometer::isRead() const
{
    std::lock_guard lock(mutex_);
    return readers_ > 0;
}

void Accelerometer::reset()
{
    injected_.clear();
    std::lock_guard lock(mutex_);
    shake_.clear();
    shakeEndsAt_ = 0;
    hardware_.reset();
}

}
