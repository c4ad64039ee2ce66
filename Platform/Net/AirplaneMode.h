#pragma once

// The device's airplane mode: while it is on no traffic leaves the device.
// The system's host watches report no connection at once (flags 0) and
// report their real flags again when it goes off; every transfer that
// starts while it is on (connections, URL reads) fails at once with
// URLError::NotConnectedToInternet. The desktop shell turns it on and off
// from a key and --offline, so that the "no network" paths can be seen in
// the window although the service, on loopback, always routes.
//
// isOn() is safe from any thread; setOn() is for the main thread, where it
// posts kAirplaneModeDidChangeNotification when the mode changed.
namespace kit {

inline constexpr const char* kAirplaneModeDidChangeNotification = "kit.AirplaneModeDidChange";

class AirplaneMode {
public:
    static bool isOn();
    static void setOn(bool on);
};

}
