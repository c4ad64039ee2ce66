#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kit {
class Button;
class Label;
class TextField;
}

// What a person sees on the main screen, looked up the way they would find
// it: the front-most label or button showing a text (front to back: windows
// by level and order, then subviews from the last; hidden or transparent
// views and what they hold do not count), the alert in front, the toast.
// Screen tests and the window journeys read the screen through it.
class ShownViews {
public:
    // nullptr when no shown label has this text, or no shown button this
    // current title.
    static std::shared_ptr<kit::Label> label(const std::string& text);
    static std::shared_ptr<kit::Button> button(const std::string& title);
    // The front-most shown text field; nullptr when none shows.
    static std::shared_ptr<kit::TextField> textField();

    // Whether the alert in front has this title (and this message, when
    // given).
    static bool alert(const std::string& title, const std::optional<std::string>& message = std::nullopt);
    // Whether the toast shows `text` now.
    static bool toast(const std::string& text);
};
