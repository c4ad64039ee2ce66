#pragma once

#include "Foundation/Value.h"

#include <SDL.h>

#include <optional>

// The phone's hardware and the outside world, played from the keyboard:
//
//   F1 or H   the home button: the application goes to the background, and
//             comes back to the front on the next press
//   F2 or S   a shake: a burst of strong samples on the accelerometer
//             (kit::Accelerometer::injectShake) and kit::kDeviceShakeNotification
//   F3 or P   the push payload of --push again: received while the
//             application is in front, opened from the notification list
//             while it is in the background
//   F4 or A   airplane mode on, and off on the next press: the host watch
//             reports no connection and requests fail at once
//
// The letter keys only count while no text is being typed (SDL text input
// is off); the function keys always do.
//
// Main thread only.
class ShellCommands {
public:
    enum class Command { Home, Shake, Push, AirplaneMode };

    // The command a key press stands for, if any.
    static std::optional<Command> commandForKey(SDL_Keycode key, bool typingText);

    // `pushPayload` is what Push delivers; without one Push does nothing.
    explicit ShellCommands(std::optional<kit::Value> pushPayload = std::nullopt);

    // Handles a key press that stands for a command; false for other events.
    bool handle(const SDL_Event& event);

    void perform(Command command);

private:
    void pressHome();
    void shake();
    void deliverPush();

    std::optional<kit::Value> pushPayload_;
};
