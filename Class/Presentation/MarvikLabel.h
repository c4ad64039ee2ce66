#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/TextStyle.h"
#include "UI/Label.h"

#include <memory>
#include <optional>
#include <string>

// A label made in one call from its frame, text and look; most screens build
// their static texts with it. It always has a clear background. A missing
// text shows as "" and a missing colour as black. A negative line count
// means any number of lines; with any number the text wraps at words, with a
// fixed number (1 for a single line) the last line is truncated at its tail.
class MarvikLabel : public kit::Label {
public:
    static std::shared_ptr<MarvikLabel> create(const kit::Rect& frame, std::optional<std::string> text,
                                               const kit::Font& font, std::optional<kit::Color> textColor,
                                               kit::TextAlignment alignment, int numberLines);

    MarvikLabel(Token token, const kit::Rect& frame);
};
