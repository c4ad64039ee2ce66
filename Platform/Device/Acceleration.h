#pragma once

// One accelerometer sample: the acceleration of the device along its three
// axes, in units of standard gravity (g). A device lying still on its back
// reads (0, 0, -1).
namespace kit {

struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;

    static constexpr Acceleration atRest() { return {0, 0, -1}; }

    friend bool operator==(const Acceleration&, const Acceleration&) = default;
};

}
