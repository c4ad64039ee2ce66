#include "MyAccount/NewUserTableCell.h"

#include "LB_Utilities/ScreenMetrics.h"
#include "UI/Screen.h"

std::shared_ptr<NewUserTableCell> NewUserTableCell::create(const std::string& reuseIdentifier)
{
    auto cell = std::make_shared<NewUserTableCell>(Token{}, reuseIdentifier);
    for (const std::shared_ptr<kit::View>& part :
         {std::shared_ptr<kit::View>(cell->cellImage_), std::shared_ptr<kit::View>(cell->cellTitle_),
          std::shared_ptr<kit::View>(cell->nextImage_), cell->layer_}) {
        cell->contentView()->addSubview(part);
    }
    return cell;
}

NewUserTableCell::NewUserTableCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
    , cellImage_(kit::ImageView::create(kIconFrame))
    , cellTitle_(kit::Label::create())
    , nextImage_(kit::ImageView::create(kArrowFrame))
    , layer_(kit::View::create())
{
    setBackgroundColor(kit::Color::clear());
    auto selected = kit::View::create();
    selected->setBackgroundColor(kSelectedColor);
    setSelectedBackgroundView(selected);
    cellTitle_->setFont(kit::Font::systemFont(kTitleFontSize));
    cellTitle_->setTextColor(kTitleColor);
    cellTitle_->setBackgroundColor(kit::Color::clear());
    nextImage_->setImage(kit::Image::named("next.png", kit::Screen::main().scale()));
    layer_->setBackgroundColor(kRuleColor);
}

void NewUserTableCell::setCellViewByType(int, std::shared_ptr<const kit::Image> image, const std::string& title)
{
    cellImage_->setImage(image);
    cellImage_->setHidden(!image);
    cellTitle_->setFrame(image ? kTitleBesideIconFrame : kTitleAloneFrame);
    cellTitle_->setText(title);
    layer_->setFrame({kRuleLeftPoints, kRuleTopPoints, ScreenMetrics::screenWidth() - kRuleLeftPoints, kRuleHeightPoints});
}
