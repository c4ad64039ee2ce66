/*
 * Tints a button while it is pressed by making it the target of its own touch events. create
 * registers all four handlers. Each handler only picks which background to set, through
 * getChangeColor or getRevertColor.
 */
#include "Presentation/CButton.h"

std::shared_ptr<CButton> CButton::create(const kit::Rect& frame)
{
    auto button = std::make_shared<CButton>(Token{}, frame);
    using kit::ControlEvents;
    // Registration happens in create, not in the constructor, because the button must already be
    // shared to serve as its own target.
    button->addTarget(button, "changeColorClick", &CButton::changeColorClick, ControlEvents::TouchDown);
    button->addTarget(button, "onClickBtn", &CButton::onClickBtn, ControlEvents::TouchUpInside);
    button->addTarget(button, "revertColor", &CButton::revertColor, ControlEvents::TouchUpOutside);
    button->addTarget(button, "cancelTouch", &CButton::cancelTouch, ControlEvents::TouchCancel);
    return button;
}

CButton::CButton(Token token, const kit::Rect& frame) : kit::Button(token, frame) {}

void CButton::changeColorClick(kit::Control&)
{
    getChangeColor();
}

void CButton::onClickBtn(kit::Control&)
{
    getRevertColor();
}

void CButton::revertColor(kit::Control&)
{
    getRevertColor();
}

void CButton::cancelTouch(kit::Control&)
{
    getRevertColor();
}

void CButton::getChangeColor()
{
    // Unset colours are resolved at each touch, so colours set later take effect on the next
    // touch.
    setBackgroundColor(changeColor_.value_or(kPressedColor));
}

void CButton::getRevertColor()
{
    setBackgroundColor(nomalColor_.value_or(kit::Color::clear()));
}
