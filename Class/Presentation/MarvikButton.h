#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "UI/Button.h"

#include <memory>
#include <optional>
#include <string>

// Makes the plain buttons of the screens in one call: a custom button with
// its frame and, for the normal state, its title, title colour, image and
// background image, and its title font. What the caller leaves out keeps the
// button's default (white title in system font 15, no images). The result is
// an ordinary kit::Button; this class only makes them.
class MarvikButton {
public:
    MarvikButton() = delete;

    static std::shared_ptr<kit::Button> create(const kit::Rect& frame, std::optional<std::string> titleStr,
                                               std::optional<kit::Color> titleColor, std::optional<kit::Font> font,
                                               std::shared_ptr<const kit::Image> logoImg,
                                               std::shared_ptr<const kit::Image> backgroundImg);
};
