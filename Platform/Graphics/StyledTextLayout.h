#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

// Text in spans of their own colour, font and underline, laid out by pango
// and wrapped at words into a width (a word wider than the line breaks
// between characters); line feeds start new lines. As everywhere in kit, a
// line is as high as the tallest Font::lineHeight() of its spans, with the
// glyphs centred in it. The layout tells where each line lies, so a caller
// can answer in its own convention (Core Text counts line origins up from the
// bottom of a frame). Text that is not valid UTF-8 is laid out with U+FFFD in
// place of the bad bytes.
//
// A layout made without a context uses the calling thread's measuring
// context; BitmapContext makes one in its own context to draw.
namespace kit {

struct StyledSpan {
    std::string text;
    Color color;
    Font font;
    // 0 none, 9 a double line, any other value a single line (the platform's
    // underline style numbers).
    int underlineStyle = 0;
};

class StyledTextLayout {
public:
    static constexpr int kDoubleUnderlineStyle = 9;

    // One line, in points from the top of the layout.
    struct Line {
        double top;
        double height;
        // The baseline, from the top of the layout.
        double baseline;
        // How far the line reaches below its baseline.
        double descent;
    };

    StyledTextLayout(const std::vector<StyledSpan>& spans, double width);
    StyledTextLayout(PangoContext* context, const std::vector<StyledSpan>& spans, double width);

    const std::vector<Line>& lines() const { return lines_; }
    // The widest line and the height of all lines.
    Size size() const { return size_; }

    // Draws, with the top-left of the layout at `origin`, the lines that end
    // within `maxHeight` of it, and the first line always, whole, even when
    // it is taller than maxHeight (clipping is the drawing view's business).
    void draw(cairo_t* cairo, Point origin, double maxHeight) const;

private:
    struct LayoutDeleter {
        void operator()(PangoLayout* layout) const;
    };

    void measure();

    std::unique_ptr<PangoLayout, LayoutDeleter> layout_;
    std::vector<Line> lines_;
    Size size_;
};

}
