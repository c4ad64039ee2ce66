/*
 * Sizes a plain text for a label by asking the current measurer, then rounds each dimension up to
 * whole points.
 */
#include "Graphics/TextFitting.h"

#include "Graphics/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace kit {

Size TextFitting::size(std::string_view text, const Font& font, Size box, LineBreakMode mode, int numberOfLines)
{
    if (text.empty()) {
        return {};
    }
    // A negative line count is treated as 0, meaning any number of lines.
    const int lines = std::max(0, numberOfLines);
    // One allowed line, or a box without a positive width, is measured with no width limit so that
    // nothing wraps.
    const double width = lines == 1 || box.width <= 0 ? kUnlimitedWidth : box.width;
    const Size measured = TextMeasurer::current()->sizeOfText(text, font, width, mode, lines);
    return {std::ceil(measured.width), std::ceil(measured.height)};
}

}
