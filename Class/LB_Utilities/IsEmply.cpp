/*
 * Holds the text helpers of the string utility class. Both line clean-ups first turn escaped "\n"
 * pairs into real line feeds, then work on kit::Text::lines(). The emoji filter runs the text
 * through a case-insensitive ICU expression, compiled once and shared, that matches every
 * character a chat text may not hold, and deletes every match. The emoji test splits the text into
 * grapheme clusters and judges each one by its first units. It looks for a supplementary
 * pictograph, a selector or keycap in second place, or a listed symbol.
 */
#include "LB_Utilities/IsEmply.h"

#include "Foundation/Text.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The service sends some line breaks as the two characters backslash and n.
std::string withEscapedNewLinesBroken(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Only a backslash followed by 'n' becomes a line feed, consuming both characters; any
        // other backslash is copied unchanged.
        if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == 'n') {
            result += '\n';
            ++at;
        } else {
            result += text[at];
        }
    }
    return result;
}

// A character outside what a chat text may hold. The expression is matched
// case-insensitively, as it always was; ICU closes the kept set over case
// first, so the four characters that fold onto a kept letter (U+017F, U+039C,
// U+03BC, U+212A) are kept too.
constexpr char16_t kDisallowedCharacterPattern[] =
    u"[^\\u0020-\\u007E\\u00A0-\\u00BE\\u2E80-\\uA4CF\\uF900-\\uFAFF\\uFE30-\\uFE4F"
    u"\\uFF00-\\uFFEF\\u0080-\\u009F\\u2000-\\u201F\\r\\n]";

const icu::RegexPattern& disallowedCharacter()
{
    // The lambda runs once, on first use, under C++'s thread-safe static initialisation; if it
    // throws, the next call tries again.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError where{};
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            icu::UnicodeString(kDisallowedCharacterPattern), UREGEX_CASE_INSENSITIVE, where, status));
        // A failed compile throws instead of returning a pattern, so callers never see a null
        // pattern.
        if (U_FAILURE(status))
            throw std::logic_error(std::string("emoji filter does not compile: ") + u_errorName(status));
        return compiled;
    }();
    return *pattern;
}

struct CodeRange {
    char16_t first;
    char16_t last;
};

// The symbols that count as emoji on their own, by the first unit of a cluster.
constexpr std::array<CodeRange, 62> kEmojiSymbols = {{
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x231A, 0x231B}, {0x23E9, 0x23EC},
    {0x23F3, 0x23F3}, {0x24C2, 0x24C2}, {0x25B6, 0x25B6}, {0x25C0, 0x25C0}, {0x2600, 0x2601},
    {0x260E, 0x260E}, {0x2611, 0x2611}, {0x2614, 0x2615}, {0x261D, 0x261D}, {0x263A, 0x263A},
    {0x2648, 0x2653}, {0x2660, 0x2660}, {0x2663, 0x2663}, {0x2666, 0x2666}, {0x2668, 0x2668},
    {0x267B, 0x267B}, {0x267F, 0x267F}, {0x26A0, 0x26A1}, {0x26BD, 0x26BE}, {0x26C4, 0x26C4},
    {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2702, 0x2702}, {0x2708, 0x270C}, {0x270F, 0x270F},
    {0x2712, 0x2712}, {0x2716, 0x2716}, {0x2728, 0x2728}, {0x2733, 0x2734}, {0x2744, 0x2744},
    {0x2747, 0x2747}, {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757},
    {0x2764, 0x2764}, {0x2795, 0x2796}, {0x27A1, 0x27A1}, {0x27B0, 0x27B0}, {0x2934, 0x2935},
    {0x2B05, 0x2B07}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x3030, 0x3030},
    {0x303D, 0x303D}, {0x3297, 0x3299},
}};

// Pictographs, from musical symbols to the alchemical block.
constexpr char32_t kPictographsFirst = 0x1D000;
constexpr char32_t kPictographsLast = 0x1F77F;
constexpr char16_t kVariationSelectorEmoji = 0xFE0F;
constexpr char16_t kCombiningKeycap = 0x20E3;

bool isEmojiSymbol(char16_t unit)
{
    // The ranges are inclusive, and all 62 are scanned in turn.
    return std::any_of(kEmojiSymbols.begin(), kEmojiSymbols.end(),
                       [unit](CodeRange range) { return unit >= range.first && unit <= range.last; });
}

bool isEmojiCluster(const std::u16string& cluster)
{
    if (cluster.empty())
        return false;
    const char16_t head = cluster[0];
    // A lead surrogate is judged only by the code point it forms with the next unit. A lone lead
    // falls through to isEmojiSymbol(), which gives false, because every listed range lies below
    // the surrogate block.
    if (U16_IS_LEAD(head)) {
        if (cluster.size() > 1) {
            const char32_t codePoint = U16_GET_SUPPLEMENTARY(head, cluster[1]);
            if (codePoint >= kPictographsFirst && codePoint <= kPictographsLast)
                return true;
        }
    } else if (cluster.size() > 1 && (cluster[1] == kVariationSelectorEmoji || cluster[1] == kCombiningKeycap)) {
        return true;
    }
    return isEmojiSymbol(head);
}

}

bool IsEmply::isEmply(const kit::Value& value)
{
    // A number, including 0, and a text of blanks are not empty.
    return value.isNothing() || value.isNull() || (value.isText() && value.stringValue().empty());
}

bool IsEmply::isEmply(const std::string& text)
{
    return text.empty();
}

bool IsEmply::isEmply(const char* text)
{
    return text == nullptr || *text == '\0';
}

std::string IsEmply::getFiltrationString(std::string_view text)
{
    std::string result;
    int lineCount = 0;
    for (const std::string& line : kit::Text::lines(withEscapedNewLinesBroken(text))) {
        // An empty line adds nothing, and only the first line skips the separator. Lines "A", "",
        // "B" therefore give "A B".
        if (!line.empty()) {
            if (lineCount != 0)
                result += ' ';
            result += line;
        }
        // The count includes empty lines, which is why a text whose first line is empty yields a
        // leading blank.
        ++lineCount;
    }
    return result;
}

std::string IsEmply::dealStringWithNewLine(std::string_view text)
{
    std::string result;
    // The pointer refers into `lines`, which does not change during the loop, so it stays valid.
    const std::string* previous = nullptr;
    const std::vector<std::string> lines = kit::Text::lines(withEscapedNewLinesBroken(text));
    for (const std::string& line : lines) {
        // For the first line there is no previous line, so an empty first line still adds one line
        // feed. Lines "A", "", "", "B" give "A\n\nB\n".
        const bool previousEmpty = previous != nullptr && previous->empty();
        if (!line.empty())
            result += line + '\n';
        else if (!previousEmpty)
            result += '\n';
        previous = &line;
    }
    return result;
}

std::string IsEmply::disable_emoji(std::string_view text)
{
    const std::u16string utf16 = kit::Text::toUtf16(text);
    // ICU works in UTF-16, so the text is converted first; the length is narrowed to int32_t.
    const icu::UnicodeString input(utf16.data(), static_cast<int32_t>(utf16.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(disallowedCharacter().matcher(input, status));
    icu::UnicodeString kept;
    if (U_SUCCESS(status))
        kept = matcher->replaceAll(icu::UnicodeString(), status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("emoji filter failed: ") + u_errorName(status));
    std::string result;
    kept.toUTF8String(result);
    return result;
}

bool IsEmply::isContainsEmoji(std::string_view text)
{
    // Whole clusters are judged, so a base and its following selector or keycap are seen together.
    const std::vector<std::u16string> clusters = kit::Text::graphemeClustersUtf16(text);
    return std::any_of(clusters.begin(), clusters.end(), isEmojiCluster);
}
