/*
 * Judges a typed change and a text ready to send from the mode alone, without touching the screen.
 * All lengths are counted in UTF-16 units through kit::Text.
 */
#include "Community/ComposerTextRules.h"

#include "Foundation/Text.h"
#include "LB_Utilities/IsEmply.h"

namespace {

constexpr const char* kLineFeed = "\n";

}

ComposerTextRules::Change ComposerTextRules::proposedChange(const ComposerMode& mode, const std::string& text,
                                                            kit::TextRange range, const std::string& replacement)
{
    // Tested before the empty check, so in question mode a lone line feed never reaches the limit
    // checks.
    if (mode.returnEndsEditing && replacement == kLineFeed)
        return Change::EndEditing;
    // An empty replacement is a deletion, taken even when the text is already over the limit.
    if (replacement.empty())
        return Change::Accept;
    if (mode.refusesEmoji && IsEmply::isContainsEmoji(replacement))
        return Change::Refuse;
    if (mode.maxLength) {
        const std::size_t length = kit::Text::utf16Length(text);
        // The range is clamped to the text's length so the subtraction cannot wrap. Example: a
        // text of 398 units with 2 replaced by 5 units gives 401, which is over 400 and refused.
        const std::size_t removed = std::min(range.length, length);
        if (length - removed + kit::Text::utf16Length(replacement) > *mode.maxLength)
            return Change::Refuse;
    }
    return Change::Accept;
}

std::optional<std::string> ComposerTextRules::withoutEmoji(const std::string& text)
{
    if (!IsEmply::isContainsEmoji(text))
        return std::nullopt;
    std::string kept;
    // Works on grapheme clusters, so an emoji made of several code points is dropped whole while
    // every other cluster stays.
    for (const std::string& cluster : kit::Text::graphemeClusters(text)) {
        if (!IsEmply::isContainsEmoji(cluster))
            kept += cluster;
    }
    return kept;
}

ComposerTextRules::SendCheck ComposerTextRules::sendCheck(const ComposerMode& mode, const std::string& text)
{
    const std::size_t length = kit::Text::utf16Length(text);
    if (length == 0)
        return SendCheck::Empty;
    // In comment mode (at most 4): a 4-unit text is too short, and a 5-unit one is ready.
    if (length <= static_cast<std::size_t>(mode.tooShortAtMost))
        return SendCheck::TooShort;
    return SendCheck::Ready;
}
