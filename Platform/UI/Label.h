#pragma once

#include "Graphics/Font.h"
#include "Graphics/KeptTextLayout.h"
#include "Graphics/TextStyle.h"
#include "UI/AttributedText.h"
#include "UI/View.h"

#include <string>
#include <vector>

// A view that shows a text: one font and colour, or an AttributedText of
// runs. The text is broken into at most numberOfLines lines (0: any number)
// in the label's width, as lineBreakMode says, and the block of lines is
// centred vertically in the bounds and aligned horizontally; lines that do
// not fit in the height are not drawn. With adjustsFontSizeToFitWidth a
// single-line text shrinks its font until it fits the width (down to
// minimumScaleFactor of its size when that is set).
//
// Sizes come from TextMeasurer::current() and are rounded up to whole points:
// sizeThatFits() answers the size of the text in one line, or wrapped in the
// given width when more than one line is allowed. Attributed text is laid
// out one line per paragraph (no wrapping).
//
// A label keeps the layouts it draws (KeptTextLayout) for as long as its
// text, font, line breaking, alignment, width and scale on the screen stay
// the same, so a label drawn again lays nothing out; with the pango measurer
// the size it places its text by comes from the same layout.
//
// A label takes no touches unless asked to. Defaults: system font 17, black,
// left-aligned, one line, truncating its tail, clear background.
namespace kit {

class Label : public View {
public:
    static constexpr double kDefaultFontSize = 17;

    static std::shared_ptr<Label> create(const Rect& frame = {});

    Label(Token, const Rect& frame);

    const std::string& text() const { return text_; }
    // Replaces any attributed text. Subclasses that keep a text of their own
    // mirror it here.
    virtual void setText(std::string text);
    const AttributedText& attributedText() const { return attributedText_; }
    // Also sets text() to the plain text of the runs.
    void setAttributedText(AttributedText text);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    // Negative counts are taken as 0 (any number).
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    Size sizeThatFits(Size size) const override;

    // Where the text draws within `bounds`.
    Rect textRectForBounds(const Rect& bounds) const;
    // The font the text is drawn in now (after shrinking to fit).
    Font drawingFont() const;

    void drawRect(GraphicsContext& context, const Rect& rect) override;

private:
    // The lines that fit in `height`, within numberOfLines.
    int visibleLines(double height) const;
    Size attributedSize(int maxLines) const;
    const Font& fontOf(const TextRun& run) const;
    // As high as the tallest font of its runs, and never lower than the label's.
    double lineHeightOf(const std::vector<TextRun>& line) const;
    // Where a text of `size` goes in `bounds`.
    Rect placedTextRect(Size size, const Rect& bounds) const;
    // Where a line `width` wide starts in `bounds`.
    double alignedX(double width, const Rect& bounds) const;
    void drawPlain(GraphicsContext& context);
    void drawAttributed(GraphicsContext& context);
    void textChanged();

    std::string text_;
    AttributedText attributedText_;
    Font font_ = Font::systemFont(kDefaultFontSize);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    // The attributed text's runs split at line feeds, one list per line.
    std::vector<std::vector<TextRun>> attributedLines_;
    KeptTextLayout keptText_;
    // One for each run of the lines drawn, in order.
    std::vector<KeptTextLayout> keptRuns_;
};

}
