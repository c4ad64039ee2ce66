#pragma once

#include "Graphics/TextMeasurer.h"

// A measurer with simple, exact metrics, for tests that assert frames:
//   - a character from U+0000 to U+007F (ASCII) advances 0.5 × the font size,
//     every other character (Chinese, "…", emoji) 1 × the size;
//   - a line is 1.2 × the size high (Font::lineHeight());
//   - weight does not matter.
// A 14-point "金豆12" is therefore 14 + 14 + 7 + 7 = 42 points wide and 16.8
// high. Word wrapping may break after spaces and on either side of a
// non-ASCII character; a word wider than the line is broken between
// characters. Spaces where a line is broken do not count towards its width.
// In the truncating modes with a line limit, each paragraph keeps at most
// that many lines and its last kept line is its rest, truncated at the tail
// (also for head and middle truncation), as pango does.
namespace kit {

class FixedTextMeasurer final : public TextMeasurer {
public:
    static constexpr double kAsciiAdvanceFactor = 0.5;
    static constexpr double kOtherAdvanceFactor = 1.0;

    static double advance(char32_t character, const Font& font);

    Size sizeOfLine(std::string_view text, const Font& font) const override;
    Size sizeOfText(std::string_view text, const Font& font, double maxWidth,
                    LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0) const override;

private:
    struct Line {
        std::size_t begin;
        std::size_t end;
        double width;
    };

    static double widthOf(std::string_view text, const Font& font);
    static std::vector<Line> wrap(std::string_view paragraph, const Font& font, double maxWidth, bool byCharacter);
    std::vector<double> paragraphLineWidths(std::string_view paragraph, const Font& font, double maxWidth,
                                            LineBreakMode mode, int maxLines) const;
};

}
