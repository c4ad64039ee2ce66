#pragma once

#include "Graphics/Font.h"
#include "Graphics/TextStyle.h"
#include "UI/Control.h"
#include "UI/EditableText.h"
#include "UI/Label.h"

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
// goes when editing ends. While all the text is selected (selectAll()) a
// band over the text shows it instead of the caret. Defaults: system font 17, black,
// left-aligned, no border.
namespace kit {

class TextField;

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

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

class TextField : public Control, public EditableText {
public:
    static constexpr double kDefaultFontSize = 17;
    static constexpr double kRoundedRectInsetPoints = 7;
    static constexpr double kRoundedRectCornerRadius = 5;
    static constexpr const char* kTextDidChangeNotification = "TextFieldTextDidChangeNotification";

    static std::shared_ptr<TextField> create(const Rect& frame = {});

    TextField(Token token, const Rect& frame);

    void setText(std::string text) override;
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

    // What the field shows now: the text, its bullets, or the placeholder.
    const std::string& displayedText() const { return label_->text(); }

    // TextInput.
    std::shared_ptr<View> inputView() override { return shared_from_this(); }
    void returnKeyPressed() override;

    void touchesEnded(const Touches& touches) override;
    void willMoveToWindow(const std::shared_ptr<Window>& newWindow) override;
    void layoutSubviews() override;

private:
    // EditableText: a disabled field is not edited.
    bool editingMayBegin() override;
    void editingDidBegin() override;
    bool editingMayEnd() override;
    void editingDidEnd() override;
    bool changeMayBeMade(TextRange range, const std::string& replacement) override;
    void changeWasMade() override;

    void updateDisplay();
    void placeCaret();

    std::string placeholder_;
    Color textColor_ = Color::black();
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    std::weak_ptr<TextFieldDelegate> delegate_;
    std::shared_ptr<Label> label_;
};

}
