/*
 * Builds the statistics line from its fixed parts and the two numbers, then colours it by ranges
 * worked out from the same parts. text() and colourRanges() must keep the parts in the same order.
 */
#include "ActivityCentre/VisitStatistics.h"

#include "Foundation/Text.h"

std::string VisitStatistics::text(int friends, int beans)
{
    return std::string(kFormatHead) + std::to_string(friends) + kFriendsUnit + kFormatMiddle + std::to_string(beans) +
           kBeansUnit;
}

std::vector<VisitStatistics::Range> VisitStatistics::colourRanges(int friends, int beans)
{
    // Digits are one UTF-16 unit each, so the byte length of the number string counts as is. The
    // Chinese parts need utf16Length because their UTF-8 bytes are more. With 12 friends, count =
    // 2 + 1 = 3.
    const std::size_t head = kit::Text::utf16Length(kFormatHead);
    const std::size_t count = std::to_string(friends).size() + kit::Text::utf16Length(kFriendsUnit);
    const std::size_t middle = kit::Text::utf16Length(kFormatMiddle);
    const std::size_t earned = std::to_string(beans).size() + kit::Text::utf16Length(kBeansUnit);
    return {
        {0, head, kTextColor},
        {head, count, kNumberColor},
        {head + count, middle, kTextColor},
        {head + count + middle, earned, kNumberColor},
    };
}

kit::AttributedText VisitStatistics::attributedText(int friends, int beans)
{
    kit::AttributedText line(text(friends, beans));
    for (const auto& range : colourRanges(friends, beans))
        line.setColor(range.color, range.location, range.length);
    return line;
}
