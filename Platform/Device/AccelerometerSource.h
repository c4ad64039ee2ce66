#pragma once

#include "Device/Acceleration.h"

#include <optional>

// Where the device's accelerometer reads its samples: a hardware sensor or a
// script. A source is asked for one sample each time the accelerometer
// samples; nothing means it has no reading to give.
namespace kit {

class AccelerometerSource {
public:
    virtual ~AccelerometerSource() = default;
    virtual std::optional<Acceleration> nextSample() = 0;
};

}
