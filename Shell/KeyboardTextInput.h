#pragma once

#include "WindowTransform.h"

#include <SDL.h>

#include <memory>

// The desktop keyboard as the phone's keyboard: while a text input is the
// first responder (kit::Keyboard is up), SDL's text input is on, and what is
// typed goes to kit::Keyboard: committed text (SDL_TEXTINPUT, which is also
// how an input method such as a Chinese one delivers the characters it
// composed), Backspace, Return, Ctrl+V, which types the pasteboard's text,
// and Ctrl+A, which selects the whole text, so that what is typed next
// replaces it. While an input method is composing (SDL_TEXTEDITING with text),
// Backspace and Return belong to it and do not reach the text input. The
// input method's window is placed over the text input's view.
//
// While no text input is first responder SDL's text input is off and the
// letter keys do nothing (the shell's commands are on keys typing never
// produces, ShellCommands).
//
// Main thread only; one at a time.
class KeyboardTextInput {
public:
    // `transform` places the input method's window; it outlives this input.
    explicit KeyboardTextInput(const WindowTransform& transform);
    ~KeyboardTextInput();
    KeyboardTextInput(const KeyboardTextInput&) = delete;
    KeyboardTextInput& operator=(const KeyboardTextInput&) = delete;

    // Handles typing; false for events it does not take.
    bool handle(const SDL_Event& event);

    // Turns SDL's text input on or off to match kit::Keyboard.
    void follow();

    bool isComposing() const { return composing_; }

private:
    bool handleKey(const SDL_Keysym& key);

    const WindowTransform& transform_;
    bool composing_ = false;
    // Owns the keyboard notification observers.
    std::shared_ptr<int> observerToken_ = std::make_shared<int>(0);
};
