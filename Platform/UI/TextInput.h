#pragma once

#include <memory>
#include <string>

// What the keyboard talks to: a view that takes typed text while it is the
// first responder of its window (a text field, later a text view). The
// Keyboard sends it what the user types; the input tells the Keyboard when
// it starts and stops taking text.
namespace kit {

class View;

// The keyboards an input can ask for. The number pad offers the ten digits
// only; the phone pad adds "+", "*" and "#"; the decimal pad adds ".". The
// others offer every character.
enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
};

enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

class TextInput {
public:
    virtual ~TextInput() = default;

    // The view that takes the text.
    virtual std::shared_ptr<View> inputView() = 0;

    // Typing: text at the insertion point (the end), the backspace key, the return key.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    virtual void returnKeyPressed() = 0;
    // Selects the whole text, so that what is typed next replaces it.
    virtual void selectAll() = 0;

    // The keyboard the input asks for; the Keyboard reads it each time the
    // input begins taking text.
    virtual KeyboardType keyboardType() const { return KeyboardType::Default; }

    // Stops taking text; unless forced, the input may refuse. Returns whether it stopped.
    virtual bool endEditing(bool force) = 0;
};

}
