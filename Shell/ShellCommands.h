#pragma once

#include "Foundation/Value.h"

#include <SDL.h>

#include <optional>

// The phone's hardware and the outside world, played from the keyboard:
//
//   F1 or Alt+H   the home button: the application goes to the background,
//                 and comes back to the front on the next press
//   F2 or Alt+S   a shake: a burst of strong samples on the accelerometer
//                 (kit::Accelerometer::injectShake) and
//                 kit::kDeviceShakeNotification
//   F3 or Alt+P   the push payload of --push again: received while the
//                 application is in front, opened from the notification
//                 list while it is in the background
//   F4 or Alt+A   airplane mode on, and off on the next press: the host
//                 watch reports no connection and requests fail at once
//
// Only keys that typing never produces count, whether or not a text is being
// edited: a plain letter is always left to the text, so that a field that
// lost its focus without a sign does not turn typing into commands. An Alt
// chord counts without Ctrl only (Ctrl+Alt is AltGr on some keyboards).
//
// Main thread only.
class ShellCommands {
public:
    enum class Command { Home, Shake, Push, AirplaneMode };

    // The command a key press with these modifiers stands for, if any.
    static std::optional<Command> commandForKey(SDL_Keycode key, Uint16 modifiers);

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
