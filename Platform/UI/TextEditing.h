#pragma once

#include "UI/EditableText.h"

#include <optional>
#include <string>

namespace kit {

// The edits the two text inputs (TextField, TextView) make to their UTF-8
// text by UTF-16 ranges, as the keyboard and the delegates speak of them.
// Pure functions: the inputs ask their delegates before applying an edit.
class TextEditing {
public:
    // The range of the last user-perceived character (a grapheme cluster:
    // an emoji with its modifiers goes at once); nothing for an empty text.
    static std::optional<TextRange> lastCharacter(const std::string& text);

    // The range where typed text goes: the end of the text.
    static TextRange end(const std::string& text);
    // The range of the whole text.
    static TextRange whole(const std::string& text);

    // `text` with `range` replaced; nothing when the range does not lie
    // within the text.
    static std::optional<std::string> replacing(const std::string& text, TextRange range,
                                                const std::string& replacement);
};

}
