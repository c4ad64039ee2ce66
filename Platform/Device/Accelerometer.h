#pragma once

#include "Device/Acceleration.h"
#include "Device/AccelerometerSource.h"
#include "Device/ScriptedAccelerometerSource.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The device's accelerometer, shared by every motion manager. A read takes
// the next injected sample first (a test's script), then the shake the
// desktop shell stands in for while that shake lasts, then the hardware
// sensor when the host installed one, and otherwise reads the device lying
// still. A shake is a moment, not a script: what of its burst no one read
// while it lasted is gone, so a screen that starts reading later does not
// feel it. It counts the motion managers reading it, so that a host can tell
// a person when shaking matters (the desktop names its shake key then). Safe
// from any thread.
namespace kit {

class Accelerometer {
public:
    // What the shell's shake key injects: a short burst of strong movement
    // along x, well past the 2 g that a shake-to-draw screen waits for.
    static constexpr int kShakeBurstSamples = 12;
    static constexpr double kShakeBurstPeakG = 2.6;
    // How long a hand's shake lasts, on the clock.
    static constexpr double kShakeSeconds = 1.0;

    static Accelerometer& shared();

    void setHardwareSource(std::shared_ptr<AccelerometerSource> source);
    void inject(const std::vector<Acceleration>& samples);
    void injectShake();
    std::size_t pendingInjectedSamples() const;

    Acceleration read();

    // Motion managers call these as they start and stop reading.
    void readerStarted();
    void readerStopped();
    // Whether some motion manager is reading now.
    bool isRead() const;

    // No hardware, nothing injected; tests call it between cases.
    void reset();

private:
    Accelerometer() = default;

    std::optional<Acceleration> nextShakeSample();

    mutable std::mutex mutex_;
    std::shared_ptr<AccelerometerSource> hardware_;
    ScriptedAccelerometerSource injected_;
    ScriptedAccelerometerSource shake_;
    double shakeEndsAt_ = 0;
    int readers_ = 0;
};

}
