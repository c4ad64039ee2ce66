/*
 * Re-encodes the UTF-8 text to UTF-16 on each call, so that ranges count UTF-16 units.
 */
#include "UI/TextEditing.h"

#include "Foundation/Text.h"

namespace kit {

std::optional<TextRange> TextEditing::lastCharacter(const std::string& text)
{
    const auto clusters = Text::graphemeClustersUtf16(text);
    if (clusters.empty()) {
        return std::nullopt;
    }
    const std::size_t length = Text::utf16Length(text);
    // Counts the last cluster in UTF-16 units. For example, "ab" followed by a two-unit emoji
    // gives length 4 and last 2, so the range is {2, 2}.
    const std::size_t last = clusters.back().size();
    return TextRange{length - last, last};
}

TextRange TextEditing::end(const std::string& text)
{
    return {Text::utf16Length(text), 0};
}

TextRange TextEditing::whole(const std::string& text)
{
    return {0, Text::utf16Length(text)};
}

std::optional<std::string> TextEditing::replacing(const std::string& text, TextRange range,
                                                  const std::string& replacement)
{
    std::u16string units = Text::toUtf16(text);
    // Subtracts rather than adds, so a very large length cannot overflow past the check.
    if (range.location > units.size() || range.length > units.size() - range.location) {
        return std::nullopt;
    }
    units.replace(range.location, range.length, Text::toUtf16(replacement));
    return Text::fromUtf16(units);
}

}
