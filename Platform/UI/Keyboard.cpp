/*
 * Models the on-screen keyboard as one shared object. Text inputs register through takeFocus(),
 * which records one first responder per window as weak window and input pairs and makes that input
 * active_. inputBegan() and inputEnded() then bring the keyboard up and take it down. move() and
 * post() set the visibility, post the will-notifications at once and post the did-notifications
 * after kAnimationSeconds on the main run loop. Typing calls go to the active input after
 * typeable() drops what the current pad cannot type.
 */
#include "UI/Keyboard.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Text.h"
#include "UI/Screen.h"
#include "UI/TextInput.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <algorithm>

namespace kit {

namespace {

// Packs a rect into a dictionary under x, y, width and height, the keys frameFromUserInfo() reads
// back.
Value rectValue(const Rect& rect)
{
    Value value = Value::dictionary();
    value.set("x", rect.origin.x);
    value.set("y", rect.origin.y);
    value.set("width", rect.size.width);
    value.set("height", rect.size.height);
    return value;
}

}

Keyboard& Keyboard::shared()
{
    static Keyboard keyboard;
    return keyboard;
}

// Pinned to the bottom of the main screen: on a 320 by 568 screen at origin 0 it sits at y 352
// (568 - 216), or at 316 with the candidate bar.
Rect Keyboard::frame() const
{
    const Rect screen = Screen::main().bounds();
    return {0, screen.maxY() - height(), screen.width(), height()};
}

// Just below the screen's bottom edge and the same size, which is where slides start and end.
Rect Keyboard::hiddenFrame() const
{
    const Rect screen = Screen::main().bounds();
    return {0, screen.maxY(), screen.width(), height()};
}

Rect Keyboard::frameFromUserInfo(const Value& userInfo, const std::string& key)
{
    const Value rect = userInfo[key];
    return {rect["x"].doubleValue(), rect["y"].doubleValue(), rect["width"].doubleValue(),
            rect["height"].doubleValue()};
}

// Entries whose window or input has gone lock to null and match nothing. takeFocus() keeps one
// entry per window, so the first match is the only one.
std::shared_ptr<TextInput> Keyboard::firstResponderIn(const Window& window) const
{
    for (const auto& responder : responders_) {
        if (responder.window.lock().get() == &window) {
            return responder.input.lock();
        }
    }
    return nullptr;
}

// Pads accept only their own keys; every other type accepts any code point.
bool Keyboard::hasKey(KeyboardType type, char32_t character)
{
    const bool digit = character >= U'0' && character <= U'9';
    switch (type) {
    case KeyboardType::NumberPad:
        return digit;
    case KeyboardType::PhonePad:
        return digit || character == U'+' || character == U'*' || character == U'#';
    case KeyboardType::DecimalPad:
        return digit || character == U'.';
    default:
        return true;
    }
}

// Filters by code point, so a multi-byte character is kept or dropped whole: on NumberPad, 12a3
// becomes 123.
std::string Keyboard::typeable(KeyboardType type, const std::string& text)
{
    std::vector<char32_t> kept;
    for (const char32_t character : Text::codePoints(text)) {
        if (hasKey(type, character)) {
            kept.push_back(character);
        }
    }
    return Text::fromCodePoints(kept);
}

// Returns true whenever there is an input, even when filtering left nothing to insert.
bool Keyboard::insertText(const std::string& text)
{
    const auto input = activeInput();
    if (!input) {
        return false;
    }
    const std::string typed = typeable(type_, text);
    if (!typed.empty()) {
        input->insertText(typed);
    }
    return true;
}

bool Keyboard::deleteBackward()
{
    const auto input = activeInput();
    if (input) {
        input->deleteBackward();
    }
    return input != nullptr;
}

bool Keyboard::selectAll()
{
    const auto input = activeInput();
    if (input) {
        input->selectAll();
    }
    return input != nullptr;
}

bool Keyboard::returnKeyPressed()
{
    const auto input = activeInput();
    if (input) {
        input->returnKeyPressed();
    }
    return input != nullptr;
}

// Dead entries go first, and the loop walks a copy so that responders_ may change while inputs
// end. Each input is asked before allEnded is read, so one refusal does not spare the rest.
bool Keyboard::endEditing(const View& view, bool force)
{
    dropDeadResponders();
    const auto responders = responders_;
    bool allEnded = true;
    for (const auto& responder : responders) {
        const auto input = responder.input.lock();
        const auto inputView = input ? input->inputView() : nullptr;
        if (inputView && inputView->isDescendantOf(view)) {
            allEnded = input->endEditing(force) && allEnded;
        }
    }
    return allEnded;
}

// `window` must not be null. handingOver_ is raised while the old first responder ends, so
// inputEnded() leaves the keyboard up for the new one. If the old one refuses, nothing changes.
// Otherwise the window's old entry is replaced and the new input becomes active.
bool Keyboard::takeFocus(const std::shared_ptr<TextInput>& input, const std::shared_ptr<Window>& window)
{
    dropDeadResponders();
    if (const auto current = firstResponderIn(*window); current && current != input) {
        handingOver_ = true;
        const bool ended = current->endEditing(false);
        handingOver_ = false;
        if (!ended) {
            return false;
        }
    }
    std::erase_if(responders_, [&](const FirstResponder& r) { return r.window.lock() == window; });
    responders_.push_back({window, input});
    active_ = input;
    return true;
}

// The type is read on every beginning, but the keyboard moves only when it was down, so switching
// between inputs posts nothing.
void Keyboard::inputBegan()
{
    if (const auto input = activeInput()) {
        type_ = input->keyboardType();
    }
    if (!visible_) {
        move(true);
    }
}

// When the ended input was active, or the active one is gone, the most recently added remaining
// responder takes over, even one in another window. The keyboard goes down only when no responders
// are left and no handover is under way.
void Keyboard::inputEnded(const TextInput& input)
{
    std::erase_if(responders_, [&](const FirstResponder& r) { return r.input.lock().get() == &input; });
    dropDeadResponders();
    if (activeInput().get() == &input || active_.expired()) {
        active_ = responders_.empty() ? std::weak_ptr<TextInput>() : responders_.back().input;
    }
    if (visible_ && !handingOver_ && responders_.empty()) {
        move(false);
    }
}

// The begin frame is read before the flag changes, since height() follows it: going from 216 to
// 252 points on a 568 screen moves y from 352 to 316. The change is posted as a showing.
void Keyboard::setCandidateBarShown(bool shown)
{
    if (candidateBarShown_ == shown) {
        return;
    }
    const Rect begin = frame();
    candidateBarShown_ = shown;
    Screen::main().setNeedsRedraw();
    if (visible_) {
        post(true, begin, frame());
    }
}

void Keyboard::move(bool show)
{
    visible_ = show;
    Screen::main().setNeedsRedraw();
    if (show) {
        post(true, hiddenFrame(), frame());
        return;
    }
    // Going down, the begin frame is read while the bar still counts, so the slide starts where
    // the keyboard really is; only then is the bar dropped.
    const Rect begin = frame();
    candidateBarShown_ = false;
    post(false, begin, hiddenFrame());
}

// The will-notifications post now. The did-notifications run after kAnimationSeconds on the main
// run loop in the common modes, with a copy of the same user info.
void Keyboard::post(bool show, const Rect& begin, const Rect& end)
{
    Value info = Value::dictionary();
    info.set(kFrameBeginKey, rectValue(begin));
    info.set(kFrameEndKey, rectValue(end));
    info.set(kAnimationDurationKey, kAnimationSeconds);
    auto& center = NotificationCenter::defaultCenter();
    center.post(kWillChangeFrameNotification, nullptr, info);
    center.post(show ? kWillShowNotification : kWillHideNotification, nullptr, info);
    RunLoop::main().perform(
        [info, show] {
            auto& center = NotificationCenter::defaultCenter();
            center.post(kDidChangeFrameNotification, nullptr, info);
            center.post(show ? kDidShowNotification : kDidHideNotification, nullptr, info);
        },
        kAnimationSeconds, Mode::Common);
}

// Drops entries whose window or input no longer exists.
void Keyboard::dropDeadResponders()
{
    std::erase_if(responders_, [](const FirstResponder& r) { return r.window.expired() || r.input.expired(); });
}

void Keyboard::reset()
{
    responders_.clear();
    active_.reset();
    type_ = KeyboardType::Default;
    visible_ = false;
    handingOver_ = false;
    candidateBarShown_ = false;
}

}
