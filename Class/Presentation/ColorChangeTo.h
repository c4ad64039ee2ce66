#pragma once

#include "Graphics/Color.h"
#include "Graphics/Image.h"

#include <memory>

// The platform's image type gained one class-level operation here: a
// one-pixel image of a colour, which buttons stretch over a state's
// background. The class carries the name of that addition.
class ColorChangeTo {
public:
    ColorChangeTo() = delete;

    // One pixel at scale 1, filled with `color` (its alpha kept).
    static std::shared_ptr<const kit::Image> createImageWithColor(kit::Color color);
};
