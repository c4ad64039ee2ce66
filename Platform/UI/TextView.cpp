#include "UI/TextView.h"

#include "Foundation/NotificationCenter.h"
#include "UI/Keyboard.h"
#include "UI/TextEditing.h"
#include "UI/Touch.h"
#include "UI/Window.h"

#include <algorithm>
#include <limits>

namespace kit {

namespace {

constexpr const char* kLineFeed = "\n";
// Stands for the empty line that a line feed at the end begins, so that it
// is measured.
constexpr const char* kEmptyLineStandIn = " ";

}

std::shared_ptr<TextView> TextView::create(const Rect& frame)
{
    auto view = std::make_shared<TextView>(Token{}, frame);
    view->addSubview(view->label_);
    view->relayoutText();
    return view;
}

TextView::TextView(Token token, const Rect& frame) : ScrollView(token, frame), label_(Label::create()), measurer_(Label::create())
{
    measurer_->setNumberOfLines(0);
    label_->setFont(Font::systemFont(kDefaultFontSize));
    label_->setNumberOfLines(0);
    label_->setUserInteractionEnabled(false);
    setShowsHorizontalScrollIndicator(false);
}

void TextView::setText(std::string text)
{
    text_ = std::move(text);
    if (relayoutText()) {
        if (const auto watcher = delegate()) {
            watcher->textViewDidChangeContentHeight(*this, contentSize().height);
        }
    }
}

void TextView::setFont(const Font& font)
{
    label_->setFont(font);
    relayoutText();
}

double TextView::wrapWidth() const
{
    return std::max(0.0, bounds().width() - 2 * kLinePaddingPoints);
}

std::string TextView::measuredText() const
{
    if (text_.empty() || text_.ends_with(kLineFeed)) {
        return text_ + kEmptyLineStandIn;
    }
    return text_;
}

bool TextView::relayoutText()
{
    measurer_->setFont(label_->font());
    measurer_->setText(measuredText());
    const Size textSize = measurer_->sizeThatFits({wrapWidth(), std::numeric_limits<double>::max()});
    label_->setText(text_);
    label_->setFrame({kLinePaddingPoints, kTextInsetPoints, wrapWidth(), textSize.height});
    const double height = textSize.height + 2 * kTextInsetPoints;
    const bool changed = height != contentSize().height;
    setContentSize({bounds().width(), height});
    return changed;
}

Rect TextView::caretRect() const
{
    const double lineHeight = label_->font().lineHeight();
    const double bottom = contentSize().height - kTextInsetPoints;
    return {kLinePaddingPoints, bottom - lineHeight, 1, lineHeight};
}

void TextView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (label_->frame().width() != wrapWidth()) {
        relayoutText();
    }
}

bool TextView::becomeFirstResponder()
{
    if (editing_) {
        return true;
    }
    const auto ownWindow = window();
    if (!ownWindow) {
        return false;
    }
    const auto self = std::dynamic_pointer_cast<TextView>(shared_from_this());
    if (const auto watcher = delegate(); watcher && !watcher->textViewShouldBeginEditing(*this)) {
        return false;
    }
    if (!Keyboard::shared().takeFocus(self, ownWindow)) {
        return false;
    }
    editing_ = true;
    if (const auto watcher = delegate()) {
        watcher->textViewDidBeginEditing(*this);
    }
    if (editing_) {
        Keyboard::shared().inputBegan();
    }
    return editing_;
}

bool TextView::resignFirstResponder()
{
    return endEditing(false);
}

bool TextView::endEditing(bool force)
{
    if (!editing_) {
        return true;
    }
    if (const auto watcher = delegate(); !force && watcher && !watcher->textViewShouldEndEditing(*this)) {
        return false;
    }
    finishEditing();
    return true;
}

void TextView::finishEditing()
{
    const auto self = shared_from_this();
    editing_ = false;
    if (const auto watcher = delegate()) {
        watcher->textViewDidEndEditing(*this);
    }
    Keyboard::shared().inputEnded(*this);
}

void TextView::insertText(const std::string& text)
{
    replace(TextEditing::end(text_), text);
}

void TextView::deleteBackward()
{
    if (const auto last = TextEditing::lastCharacter(text_)) {
        replace(*last, "");
    }
}

void TextView::returnKeyPressed()
{
    insertText(kLineFeed);
}

void TextView::replace(TextRange range, const std::string& replacement)
{
    if (!editing_) {
        return;
    }
    auto edited = TextEditing::replacing(text_, range, replacement);
    if (!edited) {
        return;
    }
    const auto self = shared_from_this();
    if (const auto watcher = delegate();
        watcher && !watcher->textViewShouldChangeTextInRangeReplacementText(*this, range, replacement)) {
        return;
    }
    setText(std::move(*edited));
    if (const auto watcher = delegate()) {
        watcher->textViewDidChange(*this);
    }
    NotificationCenter::defaultCenter().post(kTextDidChangeNotification, this);
}

void TextView::touchesEnded(const Touches& touches)
{
    ScrollView::touchesEnded(touches);
    if (!isDragging() && !isDecelerating()) {
        becomeFirstResponder();
    }
}

void TextView::willMoveToWindow(const std::shared_ptr<Window>& newWindow)
{
    ScrollView::willMoveToWindow(newWindow);
    if (editing_ && newWindow != window()) {
        endEditing(true);
    }
}

}
