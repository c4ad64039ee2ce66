/*
 * Keeps an attributed copy of the label's text whose ranges can be restyled. It turns the copy's
 * runs into spans, filling any missing colour, font or underline from the label, then draws them
 * through a kept layout or measures them by laying them out in a 1000-point-high frame. Every
 * styling setter checks its range against the UTF-16 length of text() first and asks for a redraw
 * only when the range is accepted.
 */
#include "Presentation/AttributedLabel.h"

#include "Foundation/Text.h"
#include "Graphics/BitmapContext.h"
#include "Graphics/StyledTextLayout.h"

#include <cstddef>

namespace {

// The measured height is one point more than the frame's height minus the
// last baseline.
constexpr int kExtraHeightPoints = 1;

}

std::shared_ptr<AttributedLabel> AttributedLabel::create(const kit::Rect& frame)
{
    return std::make_shared<AttributedLabel>(Token{}, frame);
}

AttributedLabel::AttributedLabel(Token token, const kit::Rect& frame) : kit::Label(token, frame)
{
    // Zero lines lets the text wrap over as many lines as it needs.
    setNumberOfLines(0);
}

void AttributedLabel::setText(std::string text)
{
    // Empty text leaves attString_ empty, so drawRect() draws nothing.
    attString_ = text.empty() ? kit::AttributedText() : kit::AttributedText(text);
    kit::Label::setText(std::move(text));
}

void AttributedLabel::setAttString(kit::AttributedText attString)
{
    attString_ = std::move(attString);
    setNeedsDisplay();
}

bool AttributedLabel::isValidRange(int fromIndex, int length) const
{
    const auto textLength = static_cast<long long>(kit::Text::utf16Length(text()));
    // For "abc" (length 3), (2,1) passes, (3,0) fails because the index must be at most 2, and
    // (1,3) fails because 4 > 3. For empty text the bound is -1, so every range fails.
    return fromIndex >= 0 && length >= 0 && fromIndex <= textLength - 1 && fromIndex + length <= textLength;
}

void AttributedLabel::setColor(const kit::Color& color, int fromIndex, int length)
{
    if (!isValidRange(fromIndex, length)) {
        return;
    }
    attString_.setColor(color, std::size_t(fromIndex), std::size_t(length));
    setNeedsDisplay();
}

void AttributedLabel::setFont(const kit::Font& font, int fromIndex, int length)
{
    if (!isValidRange(fromIndex, length)) {
        return;
    }
    attString_.setFont(font, std::size_t(fromIndex), std::size_t(length));
    setNeedsDisplay();
}

void AttributedLabel::setStyle(int style, int fromIndex, int length)
{
    if (!isValidRange(fromIndex, length)) {
        return;
    }
    attString_.setUnderlineStyle(style, std::size_t(fromIndex), std::size_t(length));
    setNeedsDisplay();
}

std::vector<kit::StyledSpan> AttributedLabel::spans() const
{
    std::vector<kit::StyledSpan> spans;
    for (const auto& run : attString_.runs()) {
        // A run with no colour, font or underline of its own takes the label's colour, the label's
        // font and style 0.
        spans.push_back({run.text, run.color.value_or(textColor()), run.font.value_or(font()),
                         run.underlineStyle.value_or(0)});
    }
    return spans;
}

int AttributedLabel::getAttributedStringHeightWithStringByWidthValue(int width) const
{
    const kit::StyledTextLayout layout(spans(), width);
    // Only the lines that fit in the frame count, as in a laid-out frame.
    const kit::StyledTextLayout::Line* last = nullptr;
    for (const auto& line : layout.lines()) {
        // Stops at the first line whose bottom passes the 1000-point frame; only the lines before
        // it count.
        if (line.top + line.height > kMeasuringFrameHeightPoints) {
            break;
        }
        last = &line;
    }
    if (!last) {
        return 0;
    }
    const double originY = kMeasuringFrameHeightPoints - last->baseline;
    // For a last baseline 18.6 from the top and a descent of 4.2, originY is 981.4, which
    // truncates to 981, giving 1000 + 1 - 981 + 4 = 24.
    return kMeasuringFrameHeightPoints + kExtraHeightPoints - static_cast<int>(originY) +
           static_cast<int>(last->descent);
}

void AttributedLabel::drawRect(kit::GraphicsContext& context, const kit::Rect&)
{
    if (attString_.isEmpty()) {
        return;
    }
    // The spans are rebuilt on every draw, and keptLayout_ draws them into the bounds.
    keptLayout_.draw(context, spans(), bounds());
}
