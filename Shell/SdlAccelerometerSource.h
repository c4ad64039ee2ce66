#pragma once

#include "Device/AccelerometerSource.h"

#include <SDL.h>

#include <memory>

// The host's own accelerometer through SDL's sensor API, for a desktop that
// has one (a tablet or a convertible). SDL reports metres per second squared;
// the platform's samples are in units of standard gravity. open() gives
// nothing on a machine without an accelerometer, and the shake key is then
// the only way to shake. Main thread, within an SDL session.
class SdlAccelerometerSource : public kit::AccelerometerSource {
public:
    static constexpr double kStandardGravityMetersPerSecondSquared = 9.80665;

    static std::shared_ptr<SdlAccelerometerSource> open();
    ~SdlAccelerometerSource() override;

    SdlAccelerometerSource(const SdlAccelerometerSource&) = delete;
    SdlAccelerometerSource& operator=(const SdlAccelerometerSource&) = delete;

    std::optional<kit::Acceleration> nextSample() override;

    // SDL's reading (m/s², x y z) in g.
    static kit::Acceleration inStandardGravity(const float metersPerSecondSquared[3]);

private:
    struct Token {
        explicit Token() = default;
    };

public:
    SdlAccelerometerSource(Token, SDL_Sensor* sensor);

private:
    SDL_Sensor* sensor_;
};
