/*
 * Splits the service's introduction at each marker and gives every piece one colour. A bare
 * integer, or a piece that opens with a bracket, is orange; anything else is grey. pieces() cuts
 * and classifies the text, and attributedText() joins the non-empty pieces in order.
 */
#include "ActivityCentre/VisitIntroduction.h"

#include "Foundation/Text.h"

#include <string_view>

namespace {

constexpr std::string_view kOpeningBracket = "(";

VisitIntroduction::Emphasis emphasisOf(const std::string& piece)
{
    return VisitIntroduction::isPureInt(piece) || piece.starts_with(kOpeningBracket)
               ? VisitIntroduction::Emphasis::Highlighted
               : VisitIntroduction::Emphasis::Plain;
}

}

std::vector<VisitIntroduction::Piece> VisitIntroduction::pieces(const std::string& infor)
{
    const std::string_view marker = kMarker;
    std::vector<Piece> result;
    std::size_t start = 0;
    while (true) {
        const std::size_t found = infor.find(marker, start);
        // "a<red>5<red>b" gives "a", "5" and "b", with "5" highlighted. Two markers back to back
        // give an empty piece, which is kept here and skipped when drawn. A text with no marker is
        // one piece.
        const std::string piece = infor.substr(start, found == std::string::npos ? std::string::npos : found - start);
        result.push_back({piece, emphasisOf(piece)});
        if (found == std::string::npos)
            return result;
        // The search resumes just past the marker, so the marker's characters never reach a piece.
        start = found + marker.size();
    }
}

bool VisitIntroduction::isPureInt(const std::string& text)
{
    return kit::Text::isWholeInteger(text);
}

kit::AttributedText VisitIntroduction::attributedText(const std::string& infor)
{
    kit::AttributedText text;
    for (const auto& piece : pieces(infor)) {
        if (!piece.text.empty())
            text.append(piece.text, piece.emphasis == Emphasis::Highlighted ? kHighlightColor : kTextColor);
    }
    return text;
}
