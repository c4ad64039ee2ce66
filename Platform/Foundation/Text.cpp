/*
 * Converts and inspects UTF-8 text. codePoints decodes with ICU's U8_NEXT, turning each ill-formed
 * sequence into U+FFFD, and toUtf16, utf16Length and the local unicodeString all build on that
 * decoding, so they see the same characters. Grapheme clusters come from an ICU character break
 * iterator over a UnicodeString; the UTF-8 variant converts each UTF-16 piece back. isWholeInteger
 * walks code points using the scanner whitespace set, while lines walks raw bytes using
 * terminatorLength.
 */
#include "Foundation/Text.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace kit {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

icu::UnicodeString unicodeString(std::string_view utf8)
{
    // Built from toUtf16 so its units match that function exactly and break offsets are UTF-16
    // offsets into it.
    const std::u16string utf16 = Text::toUtf16(utf8);
    return icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size()));
}

std::u16string utf16Piece(const icu::UnicodeString& text, int32_t start, int32_t end)
{
    // start and end are break-iterator offsets with 0 <= start <= end <= the text's length.
    return std::u16string(text.getBuffer() + start, text.getBuffer() + end);
}

// The scanner's skipped characters: the platform's whitespace and newline set,
// that is every space separator plus tab, LF, VT, FF, CR, U+0085, U+2028, U+2029.
bool isScannerWhitespace(char32_t c)
{
    // These controls and separators are not in the space separator category, so each is listed;
    // the default branch covers spaces such as U+0020 and U+00A0.
    switch (c) {
    case U'\t': case U'\n': case U'\v': case U'\f': case U'\r':
    case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
    }
}

bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The length in bytes of the line terminator that starts at `at`, or 0.
std::size_t terminatorLength(std::string_view text, std::size_t at)
{
    const std::string_view rest = text.substr(at);
    // CR LF is tested before a lone CR so it counts as one terminator; "a\r\nb" gives "a" and "b",
    // not an empty line between them.
    if (rest.starts_with("\r\n"))
        return 2;
    if (rest.starts_with('\n') || rest.starts_with('\r'))
        return 1;
    // Multibyte terminators are matched as their UTF-8 bytes, so the text is never decoded here.
    if (rest.starts_with("\xC2\x85"))
        return 2;
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9"))
        return 3;
    return 0;
}

}

std::size_t Text::utf16Length(std::string_view utf8)
{
    std::size_t length = 0;
    // U16_LENGTH is 1 below U+10000 and 2 above, so "a" followed by U+1F600 gives 1 + 2 = 3.
    for (char32_t c : codePoints(utf8))
        length += U16_LENGTH(c);
    return length;
}

std::u16string Text::toUtf16(std::string_view utf8)
{
    std::u16string utf16;
    // One unit per byte is always enough: no code point needs more UTF-16 units than the UTF-8
    // bytes it came from.
    utf16.reserve(utf8.size());
    for (char32_t c : codePoints(utf8)) {
        if (U_IS_BMP(c)) {
            utf16.push_back(static_cast<char16_t>(c));
        } else {
            // A code point above U+FFFF becomes a surrogate pair, lead unit first.
            utf16.push_back(U16_LEAD(c));
            utf16.push_back(U16_TRAIL(c));
        }
    }
    return utf16;
}

std::string Text::fromUtf16(std::u16string_view utf16)
{
    std::string utf8;
    icu::UnicodeString(utf16.data(), static_cast<int32_t>(utf16.size())).toUTF8String(utf8);
    return utf8;
}

std::vector<char32_t> Text::codePoints(std::string_view utf8)
{
    std::vector<char32_t> result;
    // Each code point uses at least one byte, so the byte count bounds the result.
    result.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(utf8.size());
    std::ptrdiff_t index = 0;
    while (index < length) {
        UChar32 c = 0;
        // U8_NEXT moves index past one sequence and sets c negative when it is ill-formed, so the
        // bytes 0x61 0xFF give 'a' and then U+FFFD.
        U8_NEXT(bytes, index, length, c);
        result.push_back(c < 0 ? kReplacementCharacter : static_cast<char32_t>(c));
    }
    return result;
}

std::string Text::fromCodePoints(const std::vector<char32_t>& codePoints)
{
    std::string utf8;
    utf8.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        // Out-of-range values and surrogates become U+FFFD first because U8_APPEND_UNSAFE expects
        // a valid scalar.
        const char32_t scalar = c <= 0x10FFFF && !U_IS_SURROGATE(c) ? c : kReplacementCharacter;
        uint8_t buffer[U8_MAX_LENGTH];
        int32_t size = 0;
        U8_APPEND_UNSAFE(buffer, size, scalar);
        utf8.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    }
    return utf8;
}

std::vector<std::u16string> Text::graphemeClustersUtf16(std::string_view utf8)
{
    const icu::UnicodeString text = unicodeString(utf8);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU character breaks unavailable: ") + u_errorName(status));
    breaks->setText(text);

    std::vector<std::u16string> clusters;
    int32_t start = breaks->first();
    // Each pair of consecutive boundaries bounds one cluster; for empty text next() returns DONE
    // at once, so there are no clusters.
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
        clusters.push_back(utf16Piece(text, start, end));
    return clusters;
}

std::vector<std::string> Text::graphemeClusters(std::string_view utf8)
{
    std::vector<std::string> clusters;
    for (const std::u16string& cluster : graphemeClustersUtf16(utf8))
        clusters.push_back(fromUtf16(cluster));
    return clusters;
}

bool Text::isWholeInteger(std::string_view text)
{
    // Works on code points so multibyte whitespace such as U+2028 is recognised.
    const std::vector<char32_t> characters = codePoints(text);
    auto at = characters.begin();
    const auto end = characters.end();
    const auto skipWhitespace = [&] {
        while (at != end && isScannerWhitespace(*at))
            ++at;
    };

    skipWhitespace();
    // At most one sign is taken, so "+-1" or "--1" fails at the digit test.
    if (at != end && (*at == U'+' || *at == U'-'))
        ++at;
    if (at == end || !isAsciiDigit(*at))
        return false;
    while (at != end && isAsciiDigit(*at))
        ++at;
    // Trailing whitespace is skipped before the end test, so "12\n" passes.
    skipWhitespace();
    return at == end;
}

std::vector<std::string> Text::lines(std::string_view text)
{
    std::vector<std::string> result;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t terminator = terminatorLength(text, at);
        if (terminator == 0) {
            ++at;
            continue;
        }
        // The text before each terminator becomes a line even when empty, so "\n\n" gives two
        // empty lines.
        result.emplace_back(text.substr(lineStart, at - lineStart));
        at += terminator;
        lineStart = at;
    }
    // Only a non-empty tail after the last terminator adds a line, so a final terminator opens
    // none.
    if (lineStart < text.size())
        result.emplace_back(text.substr(lineStart));
    return result;
}

bool Text::isAlphanumeric(char32_t character)
{
    // Tests the general category mask; punctuation, symbols and separators fall outside it, so "_"
    // and "$" are not alphanumeric.
    constexpr std::uint32_t kLettersMarksNumbers = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & kLettersMarksNumbers) != 0;
}

}
