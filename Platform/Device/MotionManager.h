#pragma once

#include "Device/Acceleration.h"
#include "Foundation/Timer.h"

#include <functional>
#include <memory>
#include <optional>

// The application's handle on the accelerometer. Once started, it reads the
// shared accelerometer every update interval and hands each sample to the
// handler on the main run loop, in every mode, until it is stopped or
// dropped. The handler may drop the manager itself; no further sample is
// delivered after that. Main thread.
namespace kit {

class MotionManager {
public:
    static constexpr double kDefaultUpdateIntervalSeconds = 0.01;

    using Handler = std::function<void(const Acceleration&)>;

    static std::shared_ptr<MotionManager> create();
    ~MotionManager();

    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    double accelerometerUpdateInterval() const { return updateIntervalSeconds_; }
    // Takes effect at the next start.
    void setAccelerometerUpdateInterval(double seconds) { updateIntervalSeconds_ = seconds; }

    void startAccelerometerUpdates(Handler handler);
    void stopAccelerometerUpdates();
    bool isAccelerometerActive() const;

    // The last sample delivered, nothing before the first.
    std::optional<Acceleration> accelerometerData() const { return latest_; }

private:
    struct Token {
        explicit Token() = default;
    };

public:
    explicit MotionManager(Token) {}

private:
    double updateIntervalSeconds_ = kDefaultUpdateIntervalSeconds;
    std::shared_ptr<Timer> timer_;
    std::optional<Acceleration> latest_;
};

}
