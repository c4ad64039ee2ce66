#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text measures and walks in the platform's string terms. Our strings are
// UTF-8 (std::string); the platform counts and indexes its strings in UTF-16
// code units, splits them into user-perceived characters (grapheme clusters,
// through ICU) and into lines at every Unicode line terminator. Text gives
// those views of a UTF-8 string, so lengths "as entered" and per-character
// checks agree with what the user sees.
//
// Ill-formed UTF-8 never fails: each ill-formed sequence reads as U+FFFD, the
// replacement character, as ICU's conversions do. All functions are pure and
// may be called from any thread.
namespace kit {

class Text {
public:
    // The number of UTF-16 code units of the text: 1 per character of the
    // basic plane, 2 per character outside it (an emoji such as U+1F600).
    static std::size_t utf16Length(std::string_view utf8);

    static std::u16string toUtf16(std::string_view utf8);
    static std::string fromUtf16(std::u16string_view utf16);

    // The text's code points. A value that is no Unicode scalar value (a
    // surrogate, or above U+10FFFF) is written back as U+FFFD.
    static std::vector<char32_t> codePoints(std::string_view utf8);
    static std::string fromCodePoints(const std::vector<char32_t>& codePoints);

    // The text's grapheme clusters in order, as UTF-16 unit sequences or as
    // UTF-8 pieces; "e" + U+0301 or "1" + U+20E3 is one cluster.
    static std::vector<std::u16string> graphemeClustersUtf16(std::string_view utf8);
    static std::vector<std::string> graphemeClusters(std::string_view utf8);

    // Whether the text is one integer and then nothing, as a scanner reads it:
    // whitespace and line breaks are skipped, then an optional "+" or "-" and
    // at least one ASCII digit must follow, then only whitespace and line
    // breaks may remain (the scanner skips them before it tests for the end).
    // So " -12 " passes; "", "+", "1.5", "12a" and "1 2" fail. A number too big
    // for an integer still counts: the scanner clamps it and reports success.
    static bool isWholeInteger(std::string_view text);

    // Whether the character is in the platform's alphanumeric set: a letter
    // of any script, a mark (an accent, a vowel sign) or a number (digits of
    // any script, numerals such as "Ⅻ" or "½"), as ICU classifies them.
    static bool isAlphanumeric(char32_t character);
    // The text's lines without their terminators. A line ends at LF, CR, CR LF,
    // U+0085, U+2028 or U+2029; a terminator at the very end opens no further
    // line, so "a\n" is one line, "\n" is one empty line and "" has none.
    static std::vector<std::string> lines(std::string_view text);
};

}
