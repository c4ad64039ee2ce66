#pragma once

#include "Graphics/TextMeasurer.h"

// The default measurer: lays the text out with pango (PangoTextLayout), the
// way BitmapContext draws it. Each thread measures with a pango context of
// its own, so measuring is safe from any thread.
namespace kit {

class PangoTextMeasurer final : public TextMeasurer {
public:
    Size sizeOfLine(std::string_view text, const Font& font) const override;
    Size sizeOfText(std::string_view text, const Font& font, double maxWidth,
                    LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0) const override;

protected:
    std::vector<std::size_t> characterEnds(std::string_view text) const override;
};

}
