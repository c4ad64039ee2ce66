#pragma once

#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "UI/Button.h"

#include <memory>
#include <optional>

// A button that tints its background while a finger is on it: grey
// (kPressedColor), or changeColor when set, from touch down; clear, or
// nomalColor when set, once the touch ends inside, ends outside or is
// cancelled. The caller's own touch-up-inside action runs after the button
// has put its normal colour back. Screens set both colours and give the
// button its normal colour as its first background.
//
// The button is the target of its own four touch events, held weakly like
// every control target.
class CButton : public kit::Button {
public:
    static constexpr kit::Color kPressedColor = kit::Color::rgb(195, 197, 199);

    static std::shared_ptr<CButton> create(const kit::Rect& frame = {});

    CButton(Token token, const kit::Rect& frame);

    const std::optional<kit::Color>& nomalColor() const { return nomalColor_; }
    void setNomalColor(std::optional<kit::Color> color) { nomalColor_ = color; }
    const std::optional<kit::Color>& changeColor() const { return changeColor_; }
    void setChangeColor(std::optional<kit::Color> color) { changeColor_ = color; }

    // The handlers of touch down, touch up inside, touch up outside and
    // touch cancel.
    void changeColorClick(kit::Control& sender);
    void onClickBtn(kit::Control& sender);
    void revertColor(kit::Control& sender);
    void cancelTouch(kit::Control& sender);

    // The backgrounds while touched and after the touch.
    void getChangeColor();
    void getRevertColor();

private:
    std::optional<kit::Color> nomalColor_;
    std::optional<kit::Color> changeColor_;
};
