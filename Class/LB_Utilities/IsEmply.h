#pragma once

#include "Foundation/Value.h"

#include <string>
#include <string_view>

// The string utilities every screen leans on: the emptiness test used before
// showing or sending a value, two clean-ups of texts from the service that
// carry line breaks (some as the two characters backslash and n), and the
// emoji test and filter of the text-entry screens. All are class-level and
// stateless, so any thread may call them.
class IsEmply {
public:
    // True for nothing (a missing key, no object), JSON null and the empty
    // text; false for everything else, a text of blanks included.
    static bool isEmply(const kit::Value& value);
    static bool isEmply(const std::string& text);
    // A null pointer counts as no object.
    static bool isEmply(const char* text);

    // One line for a list cell: the non-empty lines joined by single blanks.
    // A text whose first line is empty gives a result that starts with a blank.
    static std::string getFiltrationString(std::string_view text);

    // The display form over several lines: each non-empty line followed by a
    // line feed, and each run of empty lines shrunk to one line feed.
    static std::string dealStringWithNewLine(std::string_view text);

    // The text without every character outside the ranges a chat text may hold
    // (ASCII, Latin-1 up to U+00BE, the CJK blocks, full-width forms, general
    // punctuation up to U+201F, CR and LF). Everything outside the basic plane,
    // tabs, accented letters and the ellipsis go.
    static std::string disable_emoji(std::string_view text);

    // Whether any grapheme cluster of the text is an emoji: a character of
    // U+1D000-U+1F77F, a character followed by U+FE0F or U+20E3, or one of a
    // fixed list of symbols.
    static bool isContainsEmoji(std::string_view text);
};
