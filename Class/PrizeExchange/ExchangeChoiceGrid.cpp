/*
 * Builds the four amount buttons and the coloured block that marks the chosen one, and keeps the
 * choice in selectBtnIndex_. create() lays everything out and calls choose(0); each tap goes
 * through onClickChoiceBtn() to choose(), which recolours every title and moves the block.
 */
#include "PrizeExchange/ExchangeChoiceGrid.h"

#include "Graphics/Font.h"
#include "PrizeExchange/ExchangeFormParts.h"

std::shared_ptr<ExchangeChoiceGrid> ExchangeChoiceGrid::create(const std::array<std::string, kChoiceCount>& titles,
                                                               kit::Color markColor)
{
    // With two columns the grid is 7 + 156 + 150 = 313 points wide; with 4 / 2 = 2 rows it is 7.5
    // + 52.5 + 45 = 105 points high.
    const double width = kLeft + kColumnPitch * (kColumns - 1) + kButtonSize.width;
    const double height = kTop + kRowPitch * (kChoiceCount / kColumns - 1) + kButtonSize.height;
    auto grid = std::make_shared<ExchangeChoiceGrid>(Token{}, kit::Rect{0, 0, width, height}, markColor);
    grid->bgView_->setBackgroundColor(markColor);
    // The block takes no touches, and it is added before the buttons so it lies under them.
    grid->bgView_->setUserInteractionEnabled(false);
    grid->addSubview(grid->bgView_);
    for (int tag = 0; tag < kChoiceCount; ++tag) {
        // Row by row: tag 3 is row 1, column 1, placed at (163, 60).
        const int row = tag / kColumns;
        const int column = tag % kColumns;
        auto button = kit::Button::create(
            {{kLeft + kColumnPitch * column, kTop + kRowPitch * row}, kButtonSize});
        button->setTag(tag);
        button->setTitle(titles[static_cast<std::size_t>(tag)], kit::ControlState::Normal);
        button->titleLabel()->setFont(kit::Font::systemFont(kTitleSize));
        ExchangeFormParts::addLineForUi(*button, ExchangeFormParts::kChoiceBorderColor);
        button->addTarget(grid, "onClickChoiceBtn:", &ExchangeChoiceGrid::onClickChoiceBtn,
                          kit::ControlEvents::TouchUpInside);
        grid->addSubview(button);
        grid->allBtns_[static_cast<std::size_t>(tag)] = std::move(button);
    }
    // Gives the first amount its white title and block before the grid is shown.
    grid->choose(0);
    return grid;
}

ExchangeChoiceGrid::ExchangeChoiceGrid(Token token, const kit::Rect& frame, kit::Color markColor)
    : View(token, frame), markColor_(markColor), bgView_(kit::View::create())
{
}

void ExchangeChoiceGrid::onClickChoiceBtn(kit::Control& sender)
{
    choose(sender.tag());
}

void ExchangeChoiceGrid::choose(int index)
{
    // A tag outside 0 to 3 changes nothing.
    if (index < 0 || index >= kChoiceCount) {
        return;
    }
    selectBtnIndex_ = index;
    for (const auto& button : allBtns_) {
        // Compares tags, which match the array positions set in create().
        const bool chosen = button->tag() == index;
        button->setTitleColor(chosen ? kit::Color::white() : markColor_, kit::ControlState::Normal);
        if (chosen) {
            bgView_->setFrame(button->frame());
        }
    }
}
