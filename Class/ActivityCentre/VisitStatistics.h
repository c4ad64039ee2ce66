#pragma once

#include "Graphics/Color.h"
#include "UI/AttributedText.h"

#include <cstddef>
#include <string>
#include <vector>

// The statistics line under the invitation methods, "您已邀请%d位好友，共获得
// %d金豆" (friends invited, beans earned), coloured by ranges of characters:
// "您已邀请" black, the count with the "位" after it orange, "好友，共获得"
// black, and the beans with "金豆" orange. The ranges follow the digits of
// the numbers, so a two-digit count moves the second black range one
// character on. Ranges are in UTF-16 units, as the platform counts them.
class VisitStatistics {
public:
    static constexpr const char* kFormatHead = "您已邀请";
    static constexpr const char* kFriendsUnit = "位";
    static constexpr const char* kFormatMiddle = "好友，共获得";
    static constexpr const char* kBeansUnit = "金豆";
    static constexpr kit::Color kNumberColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kTextColor = kit::Color::rgb(0, 0, 0);

    struct Range {
        std::size_t location;
        std::size_t length;
        kit::Color color;
        bool operator==(const Range&) const = default;
    };

    static std::string text(int friends, int beans);
    static std::vector<Range> colourRanges(int friends, int beans);
    static kit::AttributedText attributedText(int friends, int beans);
};
