#pragma once

#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/TextStyle.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Answers how large a text is in a font, which is what views ask when they
// size themselves to their text. The default measurer (pangoMeasurer()) asks
// pango, exactly as BitmapContext draws; a test installs a FixedTextMeasurer
// to assert exact frames. Every line is Font::lineHeight() (1.2 × the size)
// high, and sizes are not rounded: a view that wants whole points rounds up
// itself. Empty text measures (0, 0). Line breaks in a text always start a
// new line.
//
// current() and install() may be called from any thread; a measurer itself is
// immutable and safe to use from several threads at once.
namespace kit {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    static constexpr std::string_view kEllipsis = "…";

    // The text laid out without a width limit.
    virtual Size sizeOfLine(std::string_view text, const Font& font) const = 0;

    // The text broken into lines no wider than maxWidth (see LineBreakMode),
    // keeping at most maxLines lines (0: any number). The width is that of the
    // widest line kept, the height lines × Font::lineHeight().
    virtual Size sizeOfText(std::string_view text, const Font& font, double maxWidth,
                            LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0) const = 0;

    // The text itself when it fits on one line of `width`; otherwise the
    // longest start of it, cut at a character boundary, followed by "…", that
    // fits (only "…" when no character fits).
    std::string truncatingTail(std::string_view text, const Font& font, double width) const;

    // Whether this measurer's sizes are those of the layouts BitmapContext
    // draws, so that a view holding the layout it draws may take the size
    // from that layout instead of asking.
    virtual bool measuresAsDrawn() const { return false; }

    // The measurer views use now: the installed one, else pangoMeasurer().
    static std::shared_ptr<const TextMeasurer> current();
    // Installs a measurer for the whole process; nullptr restores the default.
    static void install(std::shared_ptr<const TextMeasurer> measurer);
    static std::shared_ptr<const TextMeasurer> pangoMeasurer();

protected:
    // Byte offsets after each character (user-perceived where the measurer
    // knows them), ascending; the last one is text.size().
    virtual std::vector<std::size_t> characterEnds(std::string_view text) const;
};

}
