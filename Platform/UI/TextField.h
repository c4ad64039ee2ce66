#pragma once

#include "Graphics/Font.h"
#include "Graphics/TextStyle.h"
#include "UI/Control.h"
#include "UI/Label.h"
#include "UI/TextCaret.h"
#include "UI/TextInput.h"

#include <cstddef>
#include <memory>
#include <string>

// A one-line text the user edits. Tapping the field (or calling
// becomeFirstResponder()) makes it its window's first responder, which
// brings the Keyboard up; what is typed then goes to the end of the text.
// Every change the user makes is first put to the delegate as a range of
// the current text in UTF-16 units and its replacement
// (textFieldShouldChangeCharactersInRangeReplacementString); a refused change
// leaves the text as it was. An accepted change sends EditingChanged to the
// field's actions and posts kTextDidChangeNotification with the field as
// sender. Setting text() from code asks no one and sends nothing.
//
// Editing begins after the delegate's textFieldShouldBeginEditing, and the
// window's previous first responder ends editing first; then
// textFieldDidBeginEditing and EditingDidBegin, then the keyboard comes up.
// Editing ends with resignFirstResponder() (the delegate may refuse with
// textFieldShouldEndEditing), endEditing(true) (it may not), or when the
// field leaves its window; then textFieldDidEndEditing and EditingDidEnd.
// The return key asks textFieldShouldReturn and, when it answers yes, sends
// EditingDidEndOnExit; the delegate usually resigns the field there.
//
// The field shows its text (bullets with secure entry) in its text colour
// or, when empty, the placeholder in a lighter grey, centred vertically.
// While the field is edited a blinking caret (TextCaret) stands at the
// insertion point, the end of the text; it is the sign of the focus, and
// goes when editing ends. Defaults: system font 17, black,
// left-aligned, no border.
namespace kit {

class TextField;

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// A part of a text in UTF-16 code units, as the platform counts.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    constexpr bool operator==(const TextRange&) const = default;
};

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& /*field*/) { return true; }
    virtual void textFieldDidBeginEditing(TextField& /*field*/) {}
    virtual bool textFieldShouldEndEditing(TextField& /*field*/) { return true; }
    virtual void textFieldDidEndEditing(TextField& /*field*/) {}
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& /*field*/, TextRange /*range*/,
                                                                       const std::string& /*replacement*/)
    {
        return true;
    }
    virtual bool textFieldShouldReturn(TextField& /*field*/) { return true; }
};

class TextField : public Control, public TextInput {
public:
    static constexpr double kDefaultFontSize = 17;
    static constexpr double kRoundedRectInsetPoints = 7;
    static constexpr double kRoundedRectCornerRadius = 5;
    static constexpr const char* kTextDidChangeNotification = "TextFieldTextDidChangeNotification";

    static std::shared_ptr<TextField> create(const Rect& frame = {});

    TextField(Token token, const Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const Font& font() const { return label_->font(); }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return label_->textAlignment(); }
    void setTextAlignment(TextAlignment alignment);
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const override { return keyboardType_; }
    // A change made while the field is being edited (from
    // textFieldDidBeginEditing, say) is the keyboard the field gets.
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }
    bool isFirstResponder() const { return editing_; }
    // False when the field is in no window, disabled, or the delegate (or
    // the window's current first responder) refused.
    bool becomeFirstResponder();
    bool resignFirstResponder();

    // What the field shows now: the text, its bullets, or the placeholder.
    const std::string& displayedText() const { return label_->text(); }
    const std::shared_ptr<TextCaret>& caret() const { return caret_; }

    // TextInput.
    std::shared_ptr<View> inputView() override { return shared_from_this(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void returnKeyPressed() override;
    bool endEditing(bool force) override;

    void touchesEnded(const Touches& touches) override;
    void willMoveToWindow(const std::shared_ptr<Window>& newWindow) override;
    void layoutSubviews() override;

private:
    void replace(TextRange range, const std::string& replacement);
    void finishEditing();
    void updateDisplay();
    void placeCaret();

    std::string text_;
    std::string placeholder_;
    Color textColor_ = Color::black();
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool editing_ = false;
    std::shared_ptr<Label> label_;
    std::shared_ptr<TextCaret> caret_;
};

}
