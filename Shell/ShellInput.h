#pragma once

#include "ClipboardMirror.h"
#include "Foundation/Value.h"
#include "KeyboardTextInput.h"
#include "MouseTouchInput.h"
#include "ShellCommands.h"
#include "WheelScrollInput.h"
#include "WindowTransform.h"

#include <SDL.h>

#include <optional>

// The window's input as the program wires it: keys typed into the text
// being edited, the shell's command keys, the clipboard, the mouse wheel,
// and the mouse as a finger, asked in that order; an event goes to the first
// that takes it. While the application is in the background the mouse and
// the wheel reach nothing. Tests that play a person at the window feed it the same
// events the window would.
class ShellInput {
public:
    // `transform` is the window's: the mouse, the wheel and the input method's
    // window map through it. It outlives this input.
    explicit ShellInput(const WindowTransform& transform, std::optional<kit::Value> pushPayload = std::nullopt);

    ShellInput(const ShellInput&) = delete;
    ShellInput& operator=(const ShellInput&) = delete;

    void handle(const SDL_Event& event);

private:
    KeyboardTextInput typing_;
    ShellCommands commands_;
    ClipboardMirror clipboard_;
    WheelScrollInput wheel_;
    MouseTouchInput mouse_;
};
