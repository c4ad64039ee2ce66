/*
 * Finds the first accelerometer SDL can open, starting its sensor subsystem if needed. Each sample
 * is read on demand and converted from m/s² into g.
 */
#include "SdlAccelerometerSource.h"

namespace {

constexpr int kAxes = 3;

}

std::shared_ptr<SdlAccelerometerSource> SdlAccelerometerSource::open()
{
    // Nothing is returned when the sensor subsystem cannot start.
    if (SDL_WasInit(SDL_INIT_SENSOR) == 0 && SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        return nullptr;
    for (int index = 0; index < SDL_NumSensors(); ++index) {
        if (SDL_SensorGetDeviceType(index) != SDL_SENSOR_ACCEL)
            continue;
        // A sensor that fails to open is skipped, and the search goes on.
        if (SDL_Sensor* sensor = SDL_SensorOpen(index))
            return std::make_shared<SdlAccelerometerSource>(Token{}, sensor);
    }
    return nullptr;
}

SdlAccelerometerSource::SdlAccelerometerSource(Token, SDL_Sensor* sensor) : sensor_(sensor) {}

SdlAccelerometerSource::~SdlAccelerometerSource()
{
    SDL_SensorClose(sensor_);
}

kit::Acceleration SdlAccelerometerSource::inStandardGravity(const float metersPerSecondSquared[3])
{
    // For example, 9.80665 m/s² on an axis becomes 1 g, and -19.6133 becomes -2 g.
    return {metersPerSecondSquared[0] / kStandardGravityMetersPerSecondSquared,
            metersPerSecondSquared[1] / kStandardGravityMetersPerSecondSquared,
            metersPerSecondSquared[2] / kStandardGravityMetersPerSecondSquared};
}

std::optional<kit::Acceleration> SdlAccelerometerSource::nextSample()
{
    // Fresh device readings are pulled before the data is read; a failed read gives no sample.
    SDL_SensorUpdate();
    float reading[kAxes] = {};
    if (SDL_SensorGetData(sensor_, reading, kAxes) != 0)
        return std::nullopt;
    return inStandardGravity(reading);
}
