#include "UI/Label.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Wide enough for any line: "no width limit" for the measurer.
constexpr double kUnlimitedWidth = 1e7;
// Lines whose height fits within this much count as fitting, so that a label
// sized to its text keeps all its lines despite rounding.
constexpr double kLineFitTolerance = 0.01;

Size roundedUp(Size size)
{
    return {std::ceil(size.width), std::ceil(size.height)};
}

}

std::shared_ptr<Label> Label::create(const Rect& frame)
{
    return std::make_shared<Label>(Token{}, frame);
}

Label::Label(Token token, const Rect& frame) : View(token, frame)
{
    setUserInteractionEnabled(false);
    setContentMode(ContentMode::Redraw);
}

void Label::setText(std::string text)
{
    text_ = std::move(text);
    attributedText_ = {};
    textChanged();
}

void Label::setAttributedText(AttributedText text)
{
    attributedText_ = std::move(text);
    text_ = attributedText_.plainText();
    textChanged();
}

void Label::setFont(const Font& font)
{
    font_ = font;
    textChanged();
}

void Label::setTextColor(const Color& color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    numberOfLines_ = std::max(0, lines);
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    lineBreakMode_ = mode;
    textChanged();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    adjustsFontSize_ = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor)
{
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    setNeedsDisplay();
}

void Label::textChanged()
{
    setNeedsDisplay();
    // A superview that sizes itself to its labels lays out again.
    if (auto superview = this->superview()) {
        superview->setNeedsLayout();
    }
}

Size Label::sizeThatFits(Size size) const
{
    if (text_.empty()) {
        return {};
    }
    if (!attributedText_.isEmpty()) {
        return roundedUp(attributedSize(numberOfLines_));
    }
    const auto measurer = TextMeasurer::current();
    const double width = numberOfLines_ == 1 || size.width <= 0 ? kUnlimitedWidth : size.width;
    return roundedUp(measurer->sizeOfText(text_, font_, width, lineBreakMode_, numberOfLines_));
}

int Label::visibleLines(double height) const
{
    const int fitting = std::max(1, int(std::floor(height / font_.lineHeight() + kLineFitTolerance)));
    return numberOfLines_ == 0 ? fitting : std::min(numberOfLines_, fitting);
}

Font Label::drawingFont() const
{
    if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty() || !attributedText_.isEmpty()) {
        return font_;
    }
    const double lineWidth = TextMeasurer::current()->sizeOfLine(text_, font_).width;
    const double width = bounds().width();
    if (lineWidth <= width || lineWidth <= 0) {
        return font_;
    }
    const double factor = std::max(width / lineWidth, minimumScaleFactor_);
    return font_.withSize(font_.pointSize() * factor);
}

Rect Label::textRectForBounds(const Rect& bounds) const
{
    if (text_.empty()) {
        return {bounds.origin, Size{}};
    }
    const int lines = visibleLines(bounds.height());
    Size size = attributedText_.isEmpty()
                    ? TextMeasurer::current()->sizeOfText(text_, drawingFont(), bounds.width(), lineBreakMode_, lines)
                    : attributedSize(lines);
    size.width = std::min(size.width, bounds.width());
    double x = bounds.minX();
    if (alignment_ == TextAlignment::Center) {
        x = bounds.midX() - size.width / 2;
    } else if (alignment_ == TextAlignment::Right) {
        x = bounds.maxX() - size.width;
    }
    return {x, bounds.midY() - size.height / 2, size.width, size.height};
}

Size Label::attributedSize(int maxLines) const
{
    const auto measurer = TextMeasurer::current();
    const auto lines = attributedText_.lines();
    const std::size_t count = maxLines == 0 ? lines.size() : std::min(lines.size(), std::size_t(maxLines));
    Size total;
    for (std::size_t i = 0; i < count; ++i) {
        double width = 0;
        double height = font_.lineHeight();
        for (const auto& run : lines[i]) {
            const Font& font = run.font ? *run.font : font_;
            width += measurer->sizeOfLine(run.text, font).width;
            height = std::max(height, font.lineHeight());
        }
        total.width = std::max(total.width, width);
        total.height += height;
    }
    return total;
}

void Label::drawRect(GraphicsContext& context, const Rect&)
{
    if (text_.empty()) {
        return;
    }
    const Rect textRect = textRectForBounds(bounds());
    if (!attributedText_.isEmpty()) {
        drawAttributed(context, textRect);
        return;
    }
    // Laid out in the whole width so that alignment matches the platform's;
    // only the height comes from the text rect.
    const Rect box{bounds().minX(), textRect.minY(), bounds().width(), textRect.height()};
    context.drawText(text_, drawingFont(), textColor_, box, lineBreakMode_, alignment_,
                     visibleLines(bounds().height()));
}

void Label::drawAttributed(GraphicsContext& context, const Rect& textRect) const
{
    const auto measurer = TextMeasurer::current();
    const auto lines = attributedText_.lines();
    const int maxLines = visibleLines(bounds().height());
    double y = textRect.minY();
    for (std::size_t i = 0; i < lines.size() && int(i) < maxLines; ++i) {
        double width = 0;
        double height = font_.lineHeight();
        for (const auto& run : lines[i]) {
            const Font& font = run.font ? *run.font : font_;
            width += measurer->sizeOfLine(run.text, font).width;
            height = std::max(height, font.lineHeight());
        }
        double x = bounds().minX();
        if (alignment_ == TextAlignment::Center) {
            x = bounds().midX() - width / 2;
        } else if (alignment_ == TextAlignment::Right) {
            x = bounds().maxX() - width;
        }
        for (const auto& run : lines[i]) {
            const Font& font = run.font ? *run.font : font_;
            const double runHeight = font.lineHeight();
            const Size drawn = context.drawText(run.text, font, run.color ? *run.color : textColor_,
                                                Point{x, y + (height - runHeight) / 2});
            x += drawn.width;
        }
        y += height;
    }
}

}
