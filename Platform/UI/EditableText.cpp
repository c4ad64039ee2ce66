/*
 * Keeps the text, the editing flag and the whole-text selection of an input, and orders the calls
 * to its subclass hooks and to the shared Keyboard around each session and each change.
 */
#include "UI/EditableText.h"

#include "UI/Keyboard.h"
#include "UI/TextEditing.h"
#include "UI/View.h"
#include "UI/Window.h"

namespace kit {

EditableText::EditableText() : caret_(TextCaret::create()), selectionBand_(View::create())
{
    // The band starts hidden and takes no touches, so touches on the text reach the input beneath
    // it.
    selectionBand_->setBackgroundColor(kSelectionColor);
    selectionBand_->setUserInteractionEnabled(false);
    selectionBand_->setHidden(true);
}

void EditableText::storeText(std::string text)
{
    text_ = std::move(text);
    clearSelection();
}

std::shared_ptr<TextInput> EditableText::self()
{
    // Aliasing constructor: shares ownership with inputView() but points at this, so holding it
    // keeps the view, and this input, alive.
    return std::shared_ptr<TextInput>(inputView(), this);
}

bool EditableText::becomeFirstResponder()
{
    if (editing_) {
        return true;
    }
    const auto input = self();
    const auto ownWindow = inputView()->window();
    if (!ownWindow || !editingMayBegin() || !Keyboard::shared().takeFocus(input, ownWindow)) {
        return false;
    }
    editing_ = true;
    caret_->show();
    editingDidBegin();
    // editingDidBegin() may itself end the session; the keyboard comes up only when it did not.
    if (editing_) {
        Keyboard::shared().inputBegan();
    }
    return editing_;
}

bool EditableText::endEditing(bool force)
{
    if (!editing_) {
        return true;
    }
    const auto input = self();
    if (!force && !editingMayEnd()) {
        return false;
    }
    // editing_ drops before clearSelection(), so clearing the selection does not show the caret
    // again just before it is hidden.
    editing_ = false;
    clearSelection();
    caret_->hide();
    editingDidEnd();
    Keyboard::shared().inputEnded(*this);
    return true;
}

void EditableText::windowWillChange(const std::shared_ptr<Window>& newWindow)
{
    // A move within the same window keeps the session.
    if (editing_ && newWindow != inputView()->window()) {
        endEditing(true);
    }
}

void EditableText::insertText(const std::string& text)
{
    replace(typingRange(), text);
}

void EditableText::deleteBackward()
{
    if (allSelected_) {
        replace(typingRange(), "");
    } else if (const auto last = TextEditing::lastCharacter(text_)) {
        replace(*last, "");
    }
}

void EditableText::selectAll()
{
    if (!editing_ || text_.empty()) {
        return;
    }
    allSelected_ = true;
    caret_->hide();
    selectionBand_->setHidden(false);
}

TextRange EditableText::typingRange() const
{
    return allSelected_ ? TextEditing::whole(text_) : TextEditing::end(text_);
}

void EditableText::clearSelection()
{
    if (!allSelected_) {
        return;
    }
    allSelected_ = false;
    selectionBand_->setHidden(true);
    if (editing_) {
        caret_->show();
    }
}

void EditableText::replace(TextRange range, const std::string& replacement)
{
    if (!editing_) {
        return;
    }
    auto edited = TextEditing::replacing(text_, range, replacement);
    // When TextEditing::replacing yields nothing, the change is dropped before changeMayBeMade()
    // is asked.
    if (!edited) {
        return;
    }
    const auto input = self();
    if (!changeMayBeMade(range, replacement)) {
        return;
    }
    setText(std::move(*edited));
    changeWasMade();
}

}
