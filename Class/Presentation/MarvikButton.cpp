/*
 * Builds a kit button and applies each supplied normal-state setting, skipping any that is empty
 * or null.
 */
#include "Presentation/MarvikButton.h"

std::shared_ptr<kit::Button> MarvikButton::create(const kit::Rect& frame, std::optional<std::string> titleStr,
                                                  std::optional<kit::Color> titleColor, std::optional<kit::Font> font,
                                                  std::shared_ptr<const kit::Image> logoImg,
                                                  std::shared_ptr<const kit::Image> backgroundImg)
{
    auto button = kit::Button::create(frame);
    if (titleStr) {
        // setTitle and setTitleColor take the optionals as they are, and each is passed only when
        // filled.
        button->setTitle(std::move(titleStr), kit::ControlState::Normal);
    }
    if (titleColor) {
        button->setTitleColor(titleColor, kit::ControlState::Normal);
    }
    if (font) {
        // The font is set on the title label itself rather than per control state.
        button->titleLabel()->setFont(*font);
    }
    if (logoImg) {
        button->setImage(std::move(logoImg), kit::ControlState::Normal);
    }
    if (backgroundImg) {
        button->setBackgroundImage(std::move(backgroundImg), kit::ControlState::Normal);
    }
    return button;
}
