#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/TextStyle.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A row of equal picture-and-title buttons, always 56 points high, that
// reports a tap to one block. There is one button per title, each the
// screen's width divided by their number (callers give the row the full
// width of the screen), tagged 1, 2, 3... in order, on a white ground: the
// picture fills the top 35 points, the title in its colour the rest, and
// the whole button turns light grey while touched. Grey lines separate the
// buttons and run along the bottom. The block receives the tapped button;
// receivers tell the buttons apart by their tags.
class ButtonRowView : public kit::View {
public:
    using BtnAction = std::function<void(const std::shared_ptr<kit::Button>& button)>;

    static constexpr double kRowHeight = 56;
    static constexpr double kPictureHeight = 35;
    static constexpr double kTitleFontSize = 11;
    static constexpr double kLineWidth = 0.5;
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);
    static constexpr kit::Color kTouchedColor = kit::Color::rgb(230, 230, 230);

    // The plain view: no buttons.
    static std::shared_ptr<ButtonRowView> create(const kit::Rect& frame);
    // `imgAry` are picture names, `colorAry` title colours, read at the index
    // of each title; a missing picture shows none and a missing colour
    // leaves the title black. The frame's height is ignored.
    static std::shared_ptr<ButtonRowView> create(const kit::Rect& frame, const std::vector<std::string>& imgAry,
                                                 const std::vector<std::string>& titleAry,
                                                 const std::vector<kit::Color>& colorAry, BtnAction btnAction);

    ButtonRowView(Token token, const kit::Rect& frame);

    // One button of the row inside a plain view with the frame; `count` is
    // the number of buttons, so the last one (tag == count) gets no line on
    // its right.
    std::shared_ptr<kit::View> loadButtonViewWithFrame(const kit::Rect& frame, const std::string& imageStr,
                                                       const std::string& titleStr, const kit::Color& textColor,
                                                       int count, int tag);
    // A separator line.
    std::shared_ptr<kit::View> loadLayerWithFrame(const kit::Rect& frame);
    std::shared_ptr<kit::Label> loadLabelWithFrame(const kit::Rect& frame, const std::string& titleStr,
                                                   const kit::Color& textColor, const kit::Font& font,
                                                   kit::TextAlignment textAlignment);
    // Calls the block with the tapped button.
    void buttonAction(kit::Control& sender);

private:
    BtnAction btnAction_;
};
