#pragma once

#include "Foundation/NotificationCenter.h"
#include "Graphics/Geometry.h"
#include "UI/TextInput.h"

#include <memory>
#include <string>
#include <vector>

// The on-screen keyboard, modelled: it has no views of its own, but it comes
// and goes as a real one does and tells the application so. It is up while
// some window has a first responder taking text, kHeightPoints high at the
// bottom of the screen, and slides in or out over kAnimationSeconds. While
// it is up the renderer draws its area (kHardwareKeyboardHint: its keys are
// the computer's) over the ordinary windows, under alerts and sheets, and
// touches there reach no ordinary window's view, as on a real keyboard.
//
// Each window has at most one first responder; when another input of the
// same window takes over, the old one ends editing first and the keyboard
// stays up. Coming up, the keyboard posts (to the default notification
// centre, with no sender) kWillChangeFrameNotification then
// kWillShowNotification, and kAnimationSeconds later on the main run loop
// kDidChangeFrameNotification then kDidShowNotification; going down, the
// same with Hide. Each carries in its user info the frame before and after
// (kFrameBeginKey, kFrameEndKey, in screen points; read them with
// frameFromUserInfo()) and kAnimationDurationKey.
//
// A keyboard for Chinese grows a candidate bar above its keys while the
// user composes: kHeightPoints then kHeightWithCandidatesPoints. The change
// is posted like a coming up (kWillChangeFrameNotification, then
// kWillShowNotification, the did-notifications after the animation), with
// the old and the new frame, so that screens laid out above the keyboard
// follow it.
//
// What is typed (from the shell's keyboard, or a test's TouchDriver) goes to
// the input that took text last, through insertText(), deleteBackward() and
// returnKeyPressed(). The keyboard shown is the one that input asks for
// (keyboardType()), read each time an input begins taking text, after its
// delegate heard of the beginning, so a type set there is the one shown. A
// pad has keys for its own characters only: what the pad cannot type is left
// out of the text typed on it. Main thread only.
namespace kit {

class View;
class Window;

class Keyboard {
public:
    static constexpr double kHeightPoints = 216;
    static constexpr double kHeightWithCandidatesPoints = 252;
    static constexpr double kAnimationSeconds = 0.25;
    static constexpr const char* kHardwareKeyboardHint = "请用电脑键盘输入";

    static constexpr const char* kWillShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* kDidShowNotification = "KeyboardDidShowNotification";
    static constexpr const char* kWillHideNotification = "KeyboardWillHideNotification";
    static constexpr const char* kDidHideNotification = "KeyboardDidHideNotification";
    static constexpr const char* kWillChangeFrameNotification = "KeyboardWillChangeFrameNotification";
    static constexpr const char* kDidChangeFrameNotification = "KeyboardDidChangeFrameNotification";
    static constexpr const char* kFrameBeginKey = "KeyboardFrameBegin";
    static constexpr const char* kFrameEndKey = "KeyboardFrameEnd";
    static constexpr const char* kAnimationDurationKey = "KeyboardAnimationDuration";

    static Keyboard& shared();

    bool isVisible() const { return visible_; }
    // Where the keyboard is when up (and would be, when down).
    Rect frame() const;
    double height() const { return candidateBarShown_ ? kHeightWithCandidatesPoints : kHeightPoints; }

    // Shows or hides the candidate bar; the frame change is posted while the
    // keyboard is up. Going down hides the bar.
    void setCandidateBarShown(bool shown);
    bool isCandidateBarShown() const { return candidateBarShown_; }

    static Rect frameFromUserInfo(const Value& userInfo, const std::string& key);

    // The input that takes what is typed; nullptr when the keyboard is down.
    std::shared_ptr<TextInput> activeInput() const { return active_.lock(); }
    std::shared_ptr<TextInput> firstResponderIn(const Window& window) const;

    // The keyboard shown, or last shown when the keyboard is down.
    KeyboardType keyboardType() const { return type_; }
    // Whether the keys of `type` can type `character` (one code point).
    static bool hasKey(KeyboardType type, char32_t character);
    // `text` less what the keys of `type` cannot type.
    static std::string typeable(KeyboardType type, const std::string& text);

    // Typing into the active input; each returns false when there is none.
    bool insertText(const std::string& text);
    bool deleteBackward();
    bool returnKeyPressed();
    bool selectAll();

    // Ends editing of the first responder inside `view` (the view itself or
    // a descendant); with `force` it cannot refuse. Returns whether no
    // first responder is left inside the view.
    bool endEditing(const View& view, bool force);

    // Used by text inputs. takeFocus() ends editing of `window`'s current
    // first responder and makes `input` the first responder; false when the
    // old one refused. inputBegan() brings the keyboard up when it is down;
    // inputEnded() takes it down unless another input is taking over.
    // inputBegan() also takes the active input's keyboard type.
    bool takeFocus(const std::shared_ptr<TextInput>& input, const std::shared_ptr<Window>& window);
    void inputBegan();
    void inputEnded(const TextInput& input);

    // Down at once, no first responders, no notifications; tests call it between cases.
    void reset();

private:
    struct FirstResponder {
        std::weak_ptr<Window> window;
        std::weak_ptr<TextInput> input;
    };

    Keyboard() = default;
    Rect hiddenFrame() const;
    void move(bool show);
    void post(bool show, const Rect& begin, const Rect& end);
    void dropDeadResponders();

    std::vector<FirstResponder> responders_;
    std::weak_ptr<TextInput> active_;
    KeyboardType type_ = KeyboardType::Default;
    bool visible_ = false;
    bool handingOver_ = false;
    bool candidateBarShown_ = false;
};

}
