#pragma once

#include "Graphics/Font.h"
#include "UI/EditableText.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"

#include <memory>
#include <string>

// A text of many lines the user edits, wrapped at the view's width. Like a
// text field it takes what is typed while it is its window's first
// responder (a tap or becomeFirstResponder() brings the Keyboard up), and
// every change is first put to the delegate as a range of the current text
// in UTF-16 units and its replacement; the return key is an ordinary change
// that inserts a line feed. A paste (several characters at once) is one
// change. Text goes in at the end, where the caret always stands.
//
// The view scrolls its text: contentSize() is the wrapped text's height
// (rounded up to whole points, as a label's fitting size) plus kTextInsetPoints above and below, at least one line high. When a
// change makes that height differ, the delegate hears
// textViewDidChangeContentHeight with the new height before textViewDidChange,
// so a screen can let the view grow with its text and move what lies under
// it. caretRect() is where the caret stands, in the view's content: after the
// last character, at the end of the last wrapped line; while the view is
// edited a blinking caret (TextCaret) is drawn there, or, while all the text
// is selected (selectAll()), a band over the text.
//
// Setting text() from code asks no one and reports only the height.
// Defaults: system font 12, black, no placeholder of its own (the screens
// lay a label over it).
namespace kit {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView& /*view*/) { return true; }
    virtual void textViewDidBeginEditing(TextView& /*view*/) {}
    virtual bool textViewShouldEndEditing(TextView& /*view*/) { return true; }
    virtual void textViewDidEndEditing(TextView& /*view*/) {}
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView& /*view*/, TextRange /*range*/,
                                                                const std::string& /*replacement*/)
    {
        return true;
    }
    virtual void textViewDidChange(TextView& /*view*/) {}
    virtual void textViewDidChangeContentHeight(TextView& /*view*/, double /*height*/) {}
};

class TextView : public ScrollView, public EditableText {
public:
    static constexpr double kDefaultFontSize = 12;
    // The platform's text container inset above and below the text, and the
    // padding at either end of a line.
    static constexpr double kTextInsetPoints = 8;
    static constexpr double kLinePaddingPoints = 5;
    static constexpr const char* kTextDidChangeNotification = "TextViewTextDidChangeNotification";

    static std::shared_ptr<TextView> create(const Rect& frame = {});

    TextView(Token token, const Rect& frame);

    void setText(std::string text) override;
    const Font& font() const { return label_->font(); }
    void setFont(const Font& font);
    const Color& textColor() const { return label_->textColor(); }
    void setTextColor(const Color& color) { label_->setTextColor(color); }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The caret, after the last character, in content coordinates.
    Rect caretRect() const;

    // TextInput.
    std::shared_ptr<View> inputView() override { return shared_from_this(); }
    void returnKeyPressed() override;

    void layoutSubviews() override;
    void touchesEnded(const Touches& touches) override;
    void willMoveToWindow(const std::shared_ptr<Window>& newWindow) override;

private:
    // EditableText.
    bool editingMayBegin() override;
    void editingDidBegin() override;
    bool editingMayEnd() override;
    void editingDidEnd() override;
    bool changeMayBeMade(TextRange range, const std::string& replacement) override;
    void changeWasMade() override;

    // Lays the text out again; true when the content's height changed.
    bool relayoutText();
    double wrapWidth() const;
    // The text as measured: a line feed at the end starts an empty line.
    std::string measuredText() const;
    // How wide the last wrapped line of the text is.
    double lastLineWidth() const;

    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    std::weak_ptr<TextViewDelegate> delegate_;
    std::shared_ptr<Label> label_;
    // Never shown: measures the text with the empty last line it may have.
    std::shared_ptr<Label> measurer_;
};

}
