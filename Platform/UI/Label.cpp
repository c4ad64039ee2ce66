/*
 * Draws a label's text, either plain or as runs, and works out the sizes it takes. Setters that
 * change the layout call textChanged(), which forgets the kept layouts, redraws and asks the
 * superview to lay out again; the colour, alignment and scaling setters only redraw. drawRect()
 * sends plain text to drawPlain(), which lays it out through keptText_, and attributed text to
 * drawAttributed(), which keeps one layout per run in keptRuns_. Both centre the block of lines
 * vertically, using visibleLines() and the same measurer that textRectForBounds() and
 * sizeThatFits() use.
 */
#include "UI/Label.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/PangoTextLayout.h"
#include "Graphics/TextFitting.h"
#include "Graphics/TextLayoutCache.h"
#include "Graphics/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// One run of an attributed line, laid out in its font without a width.
TextLayoutCache::Box oneLineBox(const Font& font)
{
    return {.font = font, .width = std::nullopt};
}
// Lines whose height fits within this much count as fitting, so that a label
// sized to its text keeps all its lines despite rounding.
constexpr double kLineFitTolerance = 0.01;

// Rounds each side up to a whole point: 10.2 by 20.01 becomes 11 by 21.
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

// Clearing the attributed text and its lines sends drawing and sizing down the plain path.
void Label::setText(std::string text)
{
    text_ = std::move(text);
    attributedText_ = {};
    attributedLines_.clear();
    textChanged();
}

// text_ mirrors the plain text of the runs, so the empty checks elsewhere hold for both kinds of
// text.
void Label::setAttributedText(AttributedText text)
{
    attributedText_ = std::move(text);
    text_ = attributedText_.plainText();
    attributedLines_ = attributedText_.lines();
    textChanged();
}

void Label::setFont(const Font& font)
{
    font_ = font;
    textChanged();
}

// The colour is applied when drawing, not in the layout, so the kept layouts stay valid.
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

// Kept within 0 to 1, so 1.5 becomes 1.
void Label::setMinimumScaleFactor(double factor)
{
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    setNeedsDisplay();
}

void Label::textChanged()
{
    // The kept layouts are forgotten so that the next draw lays out the new text.
    keptText_.forget();
    keptRuns_.clear();
    setNeedsDisplay();
    // A superview that sizes itself to its labels lays out again.
    if (auto superview = this->superview()) {
        superview->setNeedsLayout();
    }
}

// Empty text takes no room. Attributed text ignores `size`, since its lines never wrap; plain text
// is fitted by TextFitting.
Size Label::sizeThatFits(Size size) const
{
    if (text_.empty()) {
        return {};
    }
    if (!attributedText_.isEmpty()) {
        return roundedUp(attributedSize(numberOfLines_));
    }
    return TextFitting::size(text_, font_, size, lineBreakMode_, numberOfLines_);
}

// Never fewer than one line. With a line height of 20.29, a label 60.86 high gives 2.9995 + 0.01,
// so 3 lines, where floor alone would give 2. A numberOfLines of 0 takes every line that fits;
// otherwise the smaller count wins.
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

// Uses the same line count and drawing font as drawPlain(), so the rect matches what is drawn.
Rect Label::textRectForBounds(const Rect& bounds) const
{
    if (text_.empty()) {
        return {bounds.origin, Size{}};
    }
    const int lines = visibleLines(bounds.height());
    const Size size = attributedText_.isEmpty()
                          ? TextMeasurer::current()->sizeOfText(text_, drawingFont(), bounds.width(), lineBreakMode_, lines)
                          : attributedSize(lines);
    return placedTextRect(size, bounds);
}

// The width is cut to the bounds so that centred or right-aligned text does not start left of
// them. The block is centred vertically: text 40 high in bounds from 0 to 100 starts at 30.
Rect Label::placedTextRect(Size size, const Rect& bounds) const
{
    size.width = std::min(size.width, bounds.width());
    return {alignedX(size.width, bounds), bounds.midY() - size.height / 2, size.width, size.height};
}

// Left and any other alignment start at the left edge.
double Label::alignedX(double width, const Rect& bounds) const
{
    switch (alignment_) {
    case TextAlignment::Center:
        return bounds.midX() - width / 2;
    case TextAlignment::Right:
        return bounds.maxX() - width;
    default:
        return bounds.minX();
    }
}

// A line is as wide as its runs together, and the block is as wide as its widest line; the line
// heights add up. A maxLines of 0 counts every line.
Size Label::attributedSize(int maxLines) const
{
    const auto measurer = TextMeasurer::current();
    const auto& lines = attributedLines_;
    const std::size_t count = maxLines == 0 ? lines.size() : std::min(lines.size(), std::size_t(maxLines));
    Size total;
    for (std::size_t i = 0; i < count; ++i) {
        double width = 0;
        for (const auto& run : lines[i]) {
            width += measurer->sizeOfLine(run.text, fontOf(run)).width;
        }
        total.width = std::max(total.width, width);
        total.height += lineHeightOf(lines[i]);
    }
    return total;
}

// Runs without a font of their own take the label's font.
const Font& Label::fontOf(const TextRun& run) const
{
    return run.font ? *run.font : font_;
}

double Label::lineHeightOf(const std::vector<TextRun>& line) const
{
    double height = font_.lineHeight();
    for (const auto& run : line) {
        height = std::max(height, fontOf(run).lineHeight());
    }
    return height;
}

void Label::drawRect(GraphicsContext& context, const Rect&)
{
    if (text_.empty()) {
        return;
    }
    if (attributedText_.isEmpty()) {
        drawPlain(context);
    } else {
        drawAttributed(context);
    }
}

void Label::drawPlain(GraphicsContext& context)
{
    const Rect area = bounds();
    const Font font = drawingFont();
    const int lines = visibleLines(area.height());
    // Laid out in the whole width so that alignment matches the platform's;
    // only the height comes from the text rect.
    const double width = Rect{area.minX(), 0, area.width(), 0}.standardized().width();
    // The layout is kept across draws for as long as these inputs stay the same.
    const PangoTextLayout& layout = keptText_.layout(context, text_, {font, width, lineBreakMode_, lines, alignment_});
    const auto measurer = TextMeasurer::current();
    // With a measurer that measures as drawn, the layout's own size places the text, so the
    // placement matches the glyphs.
    const Size size = measurer->measuresAsDrawn()
                          ? layout.size()
                          : measurer->sizeOfText(text_, font, area.width(), lineBreakMode_, lines);
    const Rect textRect = placedTextRect(size, area);
    // The box spans the full width and the text rect's height, and the layout is drawn from its
    // origin.
    const Rect box = Rect{area.minX(), textRect.minY(), area.width(), textRect.height()}.standardized();
    context.drawTextLayout(layout, textColor_, box.origin);
}

void Label::drawAttributed(GraphicsContext& context)
{
    const auto measurer = TextMeasurer::current();
    // The first pass adds up the heights and run counts of the lines drawn, then sizes keptRuns_
    // so that each run keeps its own layout at index firstRun + r across draws.
    const std::size_t count = std::min(attributedLines_.size(), std::size_t(visibleLines(bounds().height())));
    double totalHeight = 0;
    std::size_t runCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        totalHeight += lineHeightOf(attributedLines_[i]);
        runCount += attributedLines_[i].size();
    }
    keptRuns_.resize(runCount);

    double y = bounds().midY() - totalHeight / 2;
    std::size_t firstRun = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& line = attributedLines_[i];
        const double height = lineHeightOf(line);
        double width = 0;
        for (std::size_t r = 0; r < line.size(); ++r) {
            const Font& font = fontOf(line[r]);
            width += measurer->measuresAsDrawn()
                         ? keptRuns_[firstRun + r].layout(context, line[r].text, oneLineBox(font)).size().width
                         : measurer->sizeOfLine(line[r].text, font).width;
        }
        // The line's width places it by alignment. Each run is centred within the line's height: a
        // run whose font is 20 points high sits 5 points lower in a 30-point line. The next run
        // starts where this layout ends.
        double x = alignedX(width, bounds());
        for (std::size_t r = 0; r < line.size(); ++r) {
            const TextRun& run = line[r];
            const Font& font = fontOf(run);
            const PangoTextLayout& layout = keptRuns_[firstRun + r].layout(context, run.text, oneLineBox(font));
            context.drawTextLayout(layout, run.color ? *run.color : textColor_,
                                   Point{x, y + (height - font.lineHeight()) / 2});
            x += layout.size().width;
        }
        y += height;
        firstRun += line.size();
    }
}

}
