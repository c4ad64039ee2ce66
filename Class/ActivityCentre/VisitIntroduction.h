#pragma once

#include "Graphics/Color.h"
#include "UI/AttributedText.h"

#include <string>
#include <vector>

// The introduction at the top of the invitation methods: the service's text
// with "<red>" markers, cut at every marker into pieces that show one after
// another, each wholly in one colour. A piece is highlighted in orange when
// it is an integer and nothing else (as the platform's scanner reads one:
// blanks around it allowed) or when it begins with "("; every other piece is
// dark grey. The markers themselves never show.
class VisitIntroduction {
public:
    static constexpr const char* kMarker = "<red>";
    static constexpr kit::Color kHighlightColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kTextColor = kit::Color::rgb(66, 68, 70);

    enum class Emphasis { Plain, Highlighted };

    struct Piece {
        std::string text;
        Emphasis emphasis;
        bool operator==(const Piece&) const = default;
    };

    // Every piece between markers, empty ones included, in order.
    static std::vector<Piece> pieces(const std::string& infor);
    // True when the whole text reads as one integer.
    static bool isPureInt(const std::string& text);
    // The pieces as one text in their colours.
    static kit::AttributedText attributedText(const std::string& infor);
};
