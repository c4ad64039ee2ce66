#include "ActivityCentre/ShareCell.h"

#include "LB_Utilities/ColorChangeTo.h"
#include "LB_Utilities/MarvikButton.h"
#include "LB_Utilities/MarvikLabel.h"
#include "LB_Utilities/SDWebCacheCategory.h"
#include "LB_Utilities/ScreenMetrics.h"
#include "UI/Screen.h"

#include <limits>

namespace {

// The buttons' images sit in their left part, beside the title.
constexpr kit::EdgeInsets kButtonImageInsets{7, 30, 7, 90};

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<ShareCell> ShareCell::initWithStyle(std::string reuseIdentifier)
{
    auto cell = std::make_shared<ShareCell>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

ShareCell::ShareCell(Token token, std::string reuseIdentifier) : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

std::shared_ptr<kit::Button> ShareCell::makeButton(const std::string& title, kit::Color color, const char* image)
{
    auto button = MarvikButton::create({}, title, color, kit::Font::systemFont(kButtonFontSize), namedImage(image),
                                       nullptr);
    button->setImageEdgeInsets(kButtonImageInsets);
    button->setBorderWidth(kBorderWidth);
    button->setBorderColor(kLineColor);
    button->setBackgroundImage(ColorChangeTo::createImageWithColor(kHighlightedColor), kit::ControlState::Highlighted);
    return button;
}

void ShareCell::build()
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    const double width = ScreenMetrics::screenWidth();
    dateLab_ = MarvikLabel::create({kMarginPoints, kMarginPoints, kDateWidth, kDateHeight}, std::nullopt,
                                   kit::Font::boldSystemFont(kFontSize), kDateColor, kit::TextAlignment::Left, 1);
    contentLab_ = MarvikLabel::create({kMarginPoints, dateLab_->frame().maxY() + kMarginPoints,
                                       width - 2 * kMarginPoints, 0},
                                      std::nullopt, kit::Font::systemFont(kFontSize), kTextColor,
                                      kit::TextAlignment::Left, 0);
    pictureView_ = kit::ImageView::create(kit::Rect{});
    praiseBtn_ = makeButton({}, kPraiseColor, kUnpraisedImage);
    shareBtn_ = makeButton(kShareTitle, kShareColor, kShareImage);
    lineView_ = kit::View::create();
    lineView_->setBackgroundColor(kLineColor);

    const auto& content = contentView();
    content->addSubview(dateLab_);
    content->addSubview(contentLab_);
    content->addSubview(pictureView_);
    content->addSubview(praiseBtn_);
    content->addSubview(shareBtn_);
    content->addSubview(lineView_);
}

void ShareCell::showShareCellContent()
{
    const double width = ScreenMetrics::screenWidth();
    dateLab_->setText(shareContent_.share_time());

    const double textWidth = width - 2 * kMarginPoints;
    contentLab_->setText(shareContent_.share_content());
    const double textHeight = contentLab_->sizeThatFits({textWidth, std::numeric_limits<double>::max()}).height;
    contentLab_->setFrame({kMarginPoints, contentLab_->frame().minY(), textWidth, textHeight});

    const double pictureWidth = width - 2 * kPictureInset;
    pictureView_->setFrame({kPictureInset, contentLab_->frame().maxY() + kMarginPoints, pictureWidth,
                            shareContent_.pictureHeightForWidth(pictureWidth)});
    if (shareContent_.hasPicture()) {
        pictureView_->setHidden(false);
        SDWebCacheCategory::setImageWithURL(*pictureView_, shareContent_.share_imageUrl(),
                                            SDWebCacheCategory::RefreshCache::No, SDWebCacheCategory::NeedBgColor::Yes,
                                            namedImage(kPicturePlaceholder));
    } else {
        SDWebCacheCategory::cancelCurrentImageLoad(*pictureView_);
        pictureView_->setImage(nullptr);
        pictureView_->setHidden(true);
    }

    praiseBtn_->setTitle(shareContent_.share_pariseNum(), kit::ControlState::Normal);
    praiseBtn_->setImage(namedImage(shareContent_.share_isPra() == 1 ? kPraisedImage : kUnpraisedImage),
                         kit::ControlState::Normal);
    layoutButtons(pictureView_->frame().maxY() + kButtonGapAbovePoints);
    praiseBtn_->setTag(tag());
    shareBtn_->setTag(tag());
}

void ShareCell::layoutButtons(double top)
{
    praiseBtn_->setFrame({kPictureInset, top, kButtonWidth, kButtonHeight});
    shareBtn_->setFrame({kPictureInset + kButtonWidth - kBorderWidth, top, kButtonWidth, kButtonHeight});
    lineView_->setFrame({0, praiseBtn_->frame().maxY() + kMarginPoints, ScreenMetrics::screenWidth(), kLineHeight});
}

double ShareCell::getShareCellHeight() const
{
    return praiseBtn_->frame().maxY() + kHeightBelowButtons;
}

bool ShareCell::showsPraised(const kit::Button& button)
{
    return button.image(kit::ControlState::Normal) == namedImage(kPraisedImage);
}

void ShareCell::showPraised(kit::Button& button)
{
    button.setImage(namedImage(kPraisedImage), kit::ControlState::Normal);
}
