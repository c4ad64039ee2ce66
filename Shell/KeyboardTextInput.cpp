/*
 * Bridges SDL's keyboard to kit::Keyboard. follow runs at construction and on each keyboard show
 * or hide notification; it switches SDL text input on or off with the active input and places the
 * input method's window. handle routes committed text, composition state and a few keys to the
 * keyboard.
 */
#include "KeyboardTextInput.h"

#include "Device/Pasteboard.h"
#include "Foundation/NotificationCenter.h"
#include "UI/Keyboard.h"
#include "UI/TextInput.h"
#include "UI/View.h"

#include <cmath>

KeyboardTextInput::KeyboardTextInput(const WindowTransform& transform) : transform_(transform)
{
    auto& center = kit::NotificationCenter::defaultCenter();
    for (const char* name : {kit::Keyboard::kWillShowNotification, kit::Keyboard::kWillHideNotification})
        center.addObserver(observerToken_, name, [this](const kit::Notification&) { follow(); });
    follow();
}

KeyboardTextInput::~KeyboardTextInput()
{
    kit::NotificationCenter::defaultCenter().removeObserver(observerToken_.get());
}

void KeyboardTextInput::follow()
{
    const auto input = kit::Keyboard::shared().activeInput();
    if (!input) {
        composing_ = false;
        SDL_StopTextInput();
        return;
    }
    if (const auto view = input->inputView()) {
        // The view's bounds go first to phone window coordinates (nullptr target), then through
        // the transform to the desktop window. They are rounded to whole pixels, so 10.6 becomes
        // 11.
        const kit::Rect frame = transform_.windowRect(view->convertRectTo(view->bounds(), nullptr));
        SDL_Rect area{static_cast<int>(std::lround(frame.origin.x)), static_cast<int>(std::lround(frame.origin.y)),
                      static_cast<int>(std::lround(frame.size.width)),
                      static_cast<int>(std::lround(frame.size.height))};
        SDL_SetTextInputRect(&area);
    }
    SDL_StartTextInput();
}

bool KeyboardTextInput::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_TEXTINPUT:
        composing_ = false;
        kit::Keyboard::shared().insertText(event.text.text);
        return true;
    case SDL_TEXTEDITING:
        // An editing event with empty text means the composition has ended, so keys reach the text
        // input again.
        composing_ = event.edit.text[0] != '\0';
        return true;
    case SDL_KEYDOWN:
        return handleKey(event.key.keysym);
    default:
        return false;
    }
}

bool KeyboardTextInput::handleKey(const SDL_Keysym& key)
{
    auto& keyboard = kit::Keyboard::shared();
    // Returning false leaves the key for other handlers when no input takes text or an input
    // method owns the key.
    if (!keyboard.activeInput() || composing_)
        return false;
    switch (key.sym) {
    case SDLK_BACKSPACE:
        keyboard.deleteBackward();
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        keyboard.returnKeyPressed();
        return true;
    case SDLK_v:
        if (!(key.mod & KMOD_CTRL))
            return false;
        // Ctrl+V is taken even when the pasteboard holds no text, so it never falls through to
        // other handlers.
        if (const auto text = kit::Pasteboard::generalPasteboard().string())
            keyboard.insertText(*text);
        return true;
    case SDLK_a:
        if (!(key.mod & KMOD_CTRL))
            return false;
        keyboard.selectAll();
        return true;
    default:
        return false;
    }
}
