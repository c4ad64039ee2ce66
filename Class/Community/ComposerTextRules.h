#pragma once

#include "Community/ComposerMode.h"
#include "UI/TextField.h"

#include <optional>
#include <string>

// The rules of the composer's text, apart from the screen so that they can
// be checked as a table.
//
// A proposed change: in the question mode a lone line feed (the return key,
// "Done" there) closes the keyboard instead. A deletion is always taken, also
// in a text that is longer than the mode's limit. In the comment and show-off
// modes a change that brings an emoji is refused, and so is one whose
// resulting text would pass the mode's limit (a paste cannot pass it). The
// question mode has no limit and takes emoji, which the clean-up then takes
// out again: it removes the emoji characters only, leaving accents, "……",
// tabs and everything else as typed.
//
// Sending: a text without any character is empty; one of at most the mode's
// "too short" number of characters (UTF-16 units, as the platform counts) is
// too short. Blanks count as characters.
class ComposerTextRules {
public:
    enum class Change { Accept, Refuse, EndEditing };
    enum class SendCheck { Empty, TooShort, Ready };

    static Change proposedChange(const ComposerMode& mode, const std::string& text, kit::TextRange range,
                                 const std::string& replacement);
    // The text without its emoji, or nothing when it has none.
    static std::optional<std::string> withoutEmoji(const std::string& text);
    static SendCheck sendCheck(const ComposerMode& mode, const std::string& text);
};
