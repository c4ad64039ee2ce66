/*
 * Makes the tip row shown for an empty comment list: a ViewTip as wide as the screen is given the
 * tip picture and text and added to the cell.
 */
#include "Community/CommentTipCell.h"

#include "Graphics/Image.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/ViewTip.h"
#include "UI/Screen.h"

namespace {

constexpr const char* kTipImageName = "a3.png";

}

std::shared_ptr<CommentTipCell> CommentTipCell::create(std::string reuseIdentifier, double rowHeight,
                                                       const std::string& content)
{
    auto cell = std::make_shared<CommentTipCell>(Token{}, std::move(reuseIdentifier));
    // The tip spans the whole screen width and the row height the caller passes.
    const kit::Rect frame{0, 0, ScreenMetrics::screenWidth(), rowHeight};
    cell->tip_ = ViewTip::create(frame);
    cell->tip_->setImageViewWithSize(frame.size, kit::Image::named(kTipImageName, kit::Screen::main().scale()));
    // The content is set only here, so a dequeued cell keeps the text it was made with.
    cell->tip_->setViewTipByContent(content);
    cell->addSubview(cell->tip_);
    // Selection is off, so tapping the tip row shows no highlight.
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    return cell;
}

CommentTipCell::CommentTipCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}
