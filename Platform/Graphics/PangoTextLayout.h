#pragma once

#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/TextStyle.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoAttrList PangoAttrList;
typedef struct _cairo cairo_t;

// One block of text laid out by pango the way kit measures and draws text:
// the font's family, weight and size, every line exactly Font::lineHeight()
// high with its glyphs centred in it, lines broken and truncated as the
// LineBreakMode says, and at most maxLines lines kept (0: all). Wrapped
// lines never start with closing punctuation ("，" "。" "）") nor end with
// opening punctuation ("（" "“"), in either wrapping mode. The pango
// measurer and BitmapContext both use it, so a text draws in the size it
// was measured. Text that is not valid UTF-8 is laid out with U+FFFD in
// place of the bad bytes.
//
// Pango lays a layout out once, when it is first asked about, and again only
// when its context changes; a layout kept for drawing again must therefore
// live in a context that does not change (see TextLayoutCache).
namespace kit {

class PangoTextLayout {
public:
    // `width` is the box the lines are broken and aligned in; without one
    // the text is not wrapped.
    PangoTextLayout(PangoContext* context, std::string_view text, const Font& font, std::optional<double> width,
                    LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0,
                    TextAlignment alignment = TextAlignment::Left);

    Size size() const { return size_; }

    // Draws the kept lines in the cairo context's current source, the top of
    // the first line at origin.y and the lines aligned in the box that
    // starts at origin.x.
    void draw(cairo_t* cairo, Point origin) const;

    // Byte offsets after each user-perceived character of the text.
    std::vector<std::size_t> characterEnds() const;
    // Byte offsets in the text (as laid out, U+FFFD for bad bytes) where each
    // kept line starts.
    std::vector<std::size_t> lineStarts() const;

    // Gives a pango context the settings kit lays text out with: unhinted
    // metrics and unrounded glyph positions, so that a text measures the same
    // at every scale.
    static void configure(PangoContext* context);

    // How many layouts this process has made, on any thread: what a test
    // counts to see that a text drawn again was not laid out again.
    static long layoutsMade();

private:
    struct LayoutDeleter {
        void operator()(PangoLayout* layout) const;
    };

    void applyLineBreaking(PangoAttrList* attributes, std::optional<double> width, LineBreakMode mode, int maxLines,
                           TextAlignment alignment);
    void measure(std::optional<double> width, LineBreakMode mode);
    double alignmentOffset(double lineWidth) const;

    std::unique_ptr<PangoLayout, LayoutDeleter> layout_;
    std::string text_;
    Font font_;
    int keptLines_ = 0;
    Size size_;
    // Set when the text is not wrapped by pango but still aligned in a box.
    std::optional<double> unwrappedBoxWidth_;
    TextAlignment alignment_;
};

}
