#pragma once

#include "Graphics/Color.h"
#include "UI/Button.h"
#include "UI/View.h"

#include <array>
#include <memory>
#include <string>

// The two-by-two grid of amounts on top of an exchange form: four plain
// buttons 150 by 45 points with a thin border, tagged 0 to 3 row by row.
// The chosen one stands on a block of the form's colour (bgView) with a
// white title; the others show their titles in that colour. The first
// amount is chosen at the start; a tap chooses another. The grid's own
// frame holds the buttons at their places from its origin.
class ExchangeChoiceGrid : public kit::View {
public:
    static constexpr int kChoiceCount = 4;
    static constexpr int kColumns = 2;
    static constexpr kit::Size kButtonSize{150, 45};
    static constexpr double kLeft = 7;
    static constexpr double kColumnPitch = 156;
    static constexpr double kTop = 7.5;
    static constexpr double kRowPitch = 52.5;
    static constexpr double kTitleSize = 14;

    static std::shared_ptr<ExchangeChoiceGrid> create(const std::array<std::string, kChoiceCount>& titles,
                                                      kit::Color markColor);

    ExchangeChoiceGrid(Token token, const kit::Rect& frame, kit::Color markColor);

    // A choice button's action: it becomes the chosen one.
    void onClickChoiceBtn(kit::Control& sender);

    int selectBtnIndex() const { return selectBtnIndex_; }
    const std::array<std::shared_ptr<kit::Button>, kChoiceCount>& allBtns() const { return allBtns_; }
    const std::shared_ptr<kit::View>& bgView() const { return bgView_; }

private:
    void choose(int index);

    kit::Color markColor_;
    int selectBtnIndex_ = 0;
    std::array<std::shared_ptr<kit::Button>, kChoiceCount> allBtns_;
    std::shared_ptr<kit::View> bgView_;
};
