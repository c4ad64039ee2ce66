#pragma once

#include <memory>
#include <string>

// What the keyboard talks to: a view that takes typed text while it is the
// first responder of its window (a text field, later a text view). The
// Keyboard sends it what the user types; the input tells the Keyboard when
// it starts and stops taking text.
namespace kit {

class View;

class TextInput {
public:
    virtual ~TextInput() = default;

    // The view that takes the text.
    virtual std::shared_ptr<View> inputView() = 0;

    // Typing: text at the insertion point (the end), the backspace key, the return key.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    virtual void returnKeyPressed() = 0;

    // Stops taking text; unless forced, the input may refuse. Returns whether it stopped.
    virtual bool endEditing(bool force) = 0;
};

}
