#pragma once

// The user shook the device: posted on the default notification centre, on
// the main thread, with no sender and no user information. The desktop shell
// posts it on a key press; a screen that reacts to shaking observes it.
namespace kit {

inline constexpr const char* kDeviceShakeNotification = "kit.DeviceShake";

}
