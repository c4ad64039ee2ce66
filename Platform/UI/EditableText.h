#pragma once

#include "UI/TextCaret.h"
#include "UI/TextInput.h"

#include <cstddef>
#include <memory>
#include <string>

// The editing that a text field and a text view share: the text the user
// edits, one editing session at a time, and the caret that shows it.
//
// becomeFirstResponder() begins a session when the input is in a window and
// editingMayBegin() agrees; the window's previous input ends its session
// first (the Keyboard's focus), the caret shows, editingDidBegin() runs and
// the keyboard comes up, unless editingDidBegin() already ended the session.
// Every change the user types is a range of the text in UTF-16 units and its
// replacement, put to changeMayBeMade() before it is applied with setText()
// and reported by changeWasMade(). endEditing() ends the session after
// editingMayEnd() agrees, or at once when forced; the caret goes, then
// editingDidEnd() runs and the keyboard is given back. Outside a session,
// what is typed changes nothing. The input stays alive while it calls out.
//
// selectAll() selects the whole text of a session: the caret gives way to
// the selection band (selectionBand(), which the input places over its
// text), the next typed text replaces the text and the backspace key
// deletes it, each put to changeMayBeMade() as the whole text's range. Any
// change of the text, and the end of the session, clears the selection.
namespace kit {

class Window;

// A part of a text in UTF-16 code units, as the platform counts.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    constexpr bool operator==(const TextRange&) const = default;
};

class EditableText : public TextInput {
public:
    const std::string& text() const { return text_; }
    virtual void setText(std::string text) = 0;

    bool isEditing() const { return editing_; }
    bool isFirstResponder() const { return editing_; }
    // False when the input is in no window, or it, its delegate or the
    // window's current input refused.
    bool becomeFirstResponder();
    bool resignFirstResponder() { return endEditing(false); }

    const std::shared_ptr<TextCaret>& caret() const { return caret_; }
    // Shown over the text while all of it is selected.
    const std::shared_ptr<View>& selectionBand() const { return selectionBand_; }
    bool isAllSelected() const { return allSelected_; }

    // TextInput.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void selectAll() override;
    bool endEditing(bool force) override;

protected:
    static constexpr Color kSelectionColor = TextCaret::kColor.withAlpha(0.25);

    EditableText();

    void storeText(std::string text);
    // Call from willMoveToWindow: an input that leaves its window stops editing.
    void windowWillChange(const std::shared_ptr<Window>& newWindow);
    // Applies a change the user made, when the session runs and it is agreed.
    void replace(TextRange range, const std::string& replacement);

    virtual bool editingMayBegin() = 0;
    virtual void editingDidBegin() = 0;
    virtual bool editingMayEnd() = 0;
    virtual void editingDidEnd() = 0;
    virtual bool changeMayBeMade(TextRange range, const std::string& replacement) = 0;
    virtual void changeWasMade() = 0;

private:
    // This input, kept alive by the view it is.
    std::shared_ptr<TextInput> self();
    // The range that typing replaces: the whole text while it is selected,
    // else the end.
    TextRange typingRange() const;
    void clearSelection();

    std::string text_;
    bool editing_ = false;
    bool allSelected_ = false;
    std::shared_ptr<TextCaret> caret_;
    std::shared_ptr<View> selectionBand_;
};

}
