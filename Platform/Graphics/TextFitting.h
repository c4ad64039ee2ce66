#pragma once

#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/TextStyle.h"

#include <string_view>

// The size a plain text takes as a label shows it: on one line (whatever the
// width) when one line is allowed, else wrapped in the width, within
// numberOfLines (0: any number), measured by TextMeasurer::current() and
// rounded up to whole points; nothing for an empty text. Label answers
// sizeThatFits() by it, and a list's height function measures a row's texts
// by it without building the row's cell.
namespace kit {

class TextFitting {
public:
    // Wide enough for any line: "no width limit" for the measurer.
    static constexpr double kUnlimitedWidth = 1e7;

    static Size size(std::string_view text, const Font& font, Size box, LineBreakMode mode, int numberOfLines);
};

}
