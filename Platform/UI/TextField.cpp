/*
 * A Control that shows its text through a Label subview, between a selection band and the caret.
 * It routes editing through the EditableText hooks, which consult the weakly held delegate. Each
 * setter that changes what is shown calls updateDisplay, which chooses the placeholder, bullets or
 * text. updateDisplay then calls placeCaret, which sizes the band and positions the caret from the
 * measured width of the displayed string.
 */
#include "UI/TextField.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Text.h"
#include "Graphics/TextMeasurer.h"
#include "UI/Touch.h"
#include "UI/Window.h"

#include <algorithm>

namespace kit {

namespace {

constexpr const char* kBullet = "\u2022";
constexpr Color kPlaceholderColor = Color::withWhite(0.7);

}

std::shared_ptr<TextField> TextField::create(const Rect& frame)
{
    auto field = std::make_shared<TextField>(Token{}, frame);
    // Adds the selection band first, then the label, then the caret.
    field->addSubview(field->selectionBand());
    field->addSubview(field->label_);
    field->addSubview(field->caret());
    return field;
}

TextField::TextField(Token token, const Rect& frame)
    : Control(token, frame), label_(Label::create())
{
    label_->setFont(Font::systemFont(kDefaultFontSize));
    label_->setUserInteractionEnabled(false);
    setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

void TextField::setText(std::string text)
{
    storeText(std::move(text));
    updateDisplay();
}

void TextField::setPlaceholder(std::string placeholder)
{
    placeholder_ = std::move(placeholder);
    updateDisplay();
}

void TextField::setFont(const Font& font)
{
    label_->setFont(font);
    // Font and alignment change only where the caret stands, so these setters re-place the caret
    // without rebuilding the shown text.
    placeCaret();
}

void TextField::setTextColor(const Color& color)
{
    textColor_ = color;
    updateDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    label_->setTextAlignment(alignment);
    placeCaret();
}

void TextField::setSecureTextEntry(bool secure)
{
    secure_ = secure;
    updateDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    borderStyle_ = style;
    const bool rounded = style == TextBorderStyle::RoundedRect;
    // RoundedRect gets a 0.5-point light-grey border, radius 5 and a white background. Line and
    // Bezel get a 1-point black border. None gets no border.
    setBorderWidth(style == TextBorderStyle::None ? 0 : rounded ? 0.5 : 1);
    setBorderColor(rounded ? Color::lightGray() : Color::black());
    setCornerRadius(rounded ? kRoundedRectCornerRadius : 0);
    if (rounded) {
        setBackgroundColor(Color::white());
    }
    // The label's inset depends on whether the field has a border, so layout must run again.
    setNeedsLayout();
}

bool TextField::editingMayBegin()
{
    const auto watcher = delegate();
    return isEnabled() && (!watcher || watcher->textFieldShouldBeginEditing(*this));
}

void TextField::editingDidBegin()
{
    placeCaret();
    if (const auto watcher = delegate()) {
        watcher->textFieldDidBeginEditing(*this);
    }
    sendActionsForControlEvents(ControlEvents::EditingDidBegin);
}

bool TextField::editingMayEnd()
{
    const auto watcher = delegate();
    return !watcher || watcher->textFieldShouldEndEditing(*this);
}

void TextField::editingDidEnd()
{
    if (const auto watcher = delegate()) {
        watcher->textFieldDidEndEditing(*this);
    }
    sendActionsForControlEvents(ControlEvents::EditingDidEnd);
}

bool TextField::changeMayBeMade(TextRange range, const std::string& replacement)
{
    const auto watcher = delegate();
    return !watcher || watcher->textFieldShouldChangeCharactersInRangeReplacementString(*this, range, replacement);
}

void TextField::changeWasMade()
{
    sendActionsForControlEvents(ControlEvents::EditingChanged);
    NotificationCenter::defaultCenter().post(kTextDidChangeNotification, this);
}

void TextField::returnKeyPressed()
{
    if (!isEditing()) {
        return;
    }
    // Holds a strong reference during the delegate call and the actions, so the field outlives
    // them even if a handler drops every other reference.
    const auto self = shared_from_this();
    const auto watcher = delegate();
    if (!watcher || watcher->textFieldShouldReturn(*this)) {
        sendActionsForControlEvents(ControlEvents::EditingDidEndOnExit);
    }
}

void TextField::touchesEnded(const Touches& touches)
{
    // isTracking is read before the base class ends tracking, so only a touch this field tracked,
    // ending inside it, starts editing.
    const bool tracked = isTracking();
    Control::touchesEnded(touches);
    if (tracked && isTouchInside()) {
        becomeFirstResponder();
    }
}

void TextField::willMoveToWindow(const std::shared_ptr<Window>& newWindow)
{
    Control::willMoveToWindow(newWindow);
    windowWillChange(newWindow);
}

void TextField::layoutSubviews()
{
    // Any border style insets the label by 7 points on the left and on the right.
    const double inset = borderStyle_ == TextBorderStyle::None ? 0 : kRoundedRectInsetPoints;
    label_->setFrame(bounds().insetBy(inset, 0));
    placeCaret();
}

void TextField::placeCaret()
{
    const Rect box = label_->frame();
    // An empty text counts as width 0 even though the placeholder is shown, so the caret stands at
    // the start. The measured width never exceeds the label's width.
    const double textWidth =
        text().empty() ? 0 : std::min(box.width(), TextMeasurer::current()->sizeOfLine(displayedText(), font()).width);
    double x = box.minX() + textWidth;
    // Left alignment puts the caret after the text. Centre puts it half the text width right of
    // the midpoint; for example, a box from 0 to 200 with text 60 wide gives x 130. Right puts it
    // at the box's right edge.
    if (textAlignment() == TextAlignment::Center) {
        x = box.midX() + textWidth / 2;
    } else if (textAlignment() == TextAlignment::Right) {
        x = box.maxX();
    }
    const double height = std::min(font().lineHeight(), bounds().height());
    // The band spans the text, ends at the caret's x, and is centred vertically with the caret's
    // height.
    selectionBand()->setFrame({x - textWidth, (bounds().height() - height) / 2, textWidth, height});
    // Clamped so the 2-point caret stays inside the field; for example, in a field 100 wide, x 150
    // becomes 98.
    caret()->moveTo(std::clamp(x, 0.0, std::max(0.0, bounds().width() - TextCaret::kWidthPoints)),
                   (bounds().height() - height) / 2, height);
}

void TextField::updateDisplay()
{
    if (text().empty()) {
        label_->setText(placeholder_);
        label_->setTextColor(kPlaceholderColor);
        placeCaret();
        return;
    }
    if (secure_) {
        std::string bullets;
        // Adds one bullet per grapheme cluster, not per byte, so a multi-byte character shows as a
        // single bullet.
        for (std::size_t count = Text::graphemeClusters(text()).size(); count > 0; --count) {
            bullets += kBullet;
        }
        label_->setText(bullets);
    } else {
        label_->setText(text());
    }
    label_->setTextColor(textColor_);
    placeCaret();
}

}
