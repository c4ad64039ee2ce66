/*
 * Builds the prize row cell from two identical halves. create constructs the cell and then builds
 * it. makeHalf places one half's button, picture, name and price at fixed offsets. setGoods stores
 * the two prizes, starts their picture loads and shows or hides the right half. initCellContent
 * then writes the labels from the stored prizes, so it must follow setGoods on each reuse.
 */
#include "PrizeExchange/RewardGoodsView.h"

#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Presentation/SDWebCacheCategory.h"
#include "PrizeExchange/GoodsModel.h"
#include "UI/Screen.h"

namespace {

constexpr double kTopMargin = 7;
constexpr double kPictureHeight = 90;
constexpr double kLeftPictureWidth = 149;
constexpr double kRightPictureWidth = 150;
constexpr double kGap = 5;
constexpr double kNameWidth = 144;
constexpr double kNameHeight = 12;
constexpr double kBeanHeight = 16;

}

std::shared_ptr<RewardGoodsView> RewardGoodsView::create(std::string reuseIdentifier)
{
    // Every cell made through create has both halves built before it is returned.
    auto cell = std::make_shared<RewardGoodsView>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

RewardGoodsView::RewardGoodsView(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

RewardGoodsView::Half RewardGoodsView::makeHalf(double x, double pictureWidth)
{
    Half half;
    // The half is a full row high. Clipping keeps labels that sizeToFit widens from drawing into
    // the other half.
    half.view = kit::View::create({x, 0, kHalfWidth, kRowHeight});
    half.view->setClipsToBounds(true);
    half.view->setBackgroundColor(kit::Color::clear());

    // The button lies behind the picture and the labels, which take no
    // touch, so a tap anywhere below the top margin reaches it.
    half.button = kit::Button::create({0, kTopMargin, kHalfWidth, kRowHeight - kTopMargin});
    half.button->setBackgroundColor(kit::Color::clear());
    half.view->addSubview(half.button);

    // The left picture is 149 wide and the right one 150; the half itself is 150 wide.
    half.image = kit::ImageView::create({0, kTopMargin, pictureWidth, kPictureHeight});
    half.image->setUserInteractionEnabled(false);
    half.view->addSubview(half.image);

    // Name top is 7 + 90 + 5 = 102. The price top is then 102 + 12 + 5 = 119, and its bottom is
    // 135, inside the 143 row.
    const double nameY = kTopMargin + kPictureHeight + kGap;
    // The name starts 144 wide, narrower than the half, until sizeToFit resizes it to its text.
    half.name = kit::Label::create({0, nameY, kNameWidth, kNameHeight});
    half.name->setFont(kit::Font::systemFont(kNameFontSize));
    half.name->setTextColor(kNameColor);
    half.name->setBackgroundColor(kit::Color::clear());
    half.view->addSubview(half.name);

    half.bean = kit::Label::create({0, nameY + kNameHeight + kGap, kHalfWidth, kBeanHeight});
    // The price uses Helvetica-Bold rather than the system font used for the name.
    half.bean->setFont(kit::Font::named("Helvetica-Bold", kBeanFontSize));
    half.bean->setTextColor(kBeanColor);
    half.bean->setBackgroundColor(kit::Color::clear());
    half.bean->setNumberOfLines(1);
    half.view->addSubview(half.bean);
    return half;
}

void RewardGoodsView::build()
{
    setBackgroundColor(kit::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    const Half left = makeHalf(kLeftHalfX, kLeftPictureWidth);
    const Half right = makeHalf(kRightHalfX, kRightPictureWidth);
    // The right half stays hidden until setGoods is given a right prize.
    right.view->setHidden(true);
    contentView()->addSubview(left.view);
    contentView()->addSubview(right.view);
    // Only these handles survive build; fill rebuilds a Half from them on each reuse.
    leftView_ = left.view;
    leftImage_ = left.image;
    leftNameLab_ = left.name;
    leftNeedBeanLab_ = left.bean;
    leftBtn_ = left.button;
    rightView_ = right.view;
    rightImage_ = right.image;
    rightNameLab_ = right.name;
    rightNeedBeanLab_ = right.bean;
    rightBtn_ = right.button;
}

void RewardGoodsView::setGoods(std::shared_ptr<GoodsModel> left, std::shared_ptr<GoodsModel> right)
{
    leftGoods_ = std::move(left);
    rightGoods_ = std::move(right);
    // The placeholder shows while a picture loads. RefreshCache::No lets a cached picture for the
    // same URL be reused.
    const auto placeholder = kit::Image::named(kPlaceholderImage, kit::Screen::main().scale());
    // A picture load starts only for a prize that is present.
    if (leftGoods_) {
        SDWebCacheCategory::setImageWithURL(*leftImage_, leftGoods_->picString(), SDWebCacheCategory::RefreshCache::No,
                                            placeholder);
    }
    if (rightGoods_) {
        SDWebCacheCategory::setImageWithURL(*rightImage_, rightGoods_->picString(),
                                            SDWebCacheCategory::RefreshCache::No, placeholder);
    }
    // Only the right half hides; the left half stays visible whatever is given.
    rightView_->setHidden(!rightGoods_);
}

void RewardGoodsView::fill(const Half& half, const std::shared_ptr<GoodsModel>& goods)
{
    // With no prize the half's labels keep their texts; for the right half, setGoods has already
    // hidden it.
    if (!goods)
        return;
    half.name->setText(goods->introduce());
    // sizeToFit lets each label take its text's size, so the frames set in makeHalf hold only
    // their origins.
    half.name->sizeToFit();
    half.bean->setText(std::to_string(goods->needBean()));
    half.bean->sizeToFit();
}

void RewardGoodsView::initCellContent()
{
    fill({leftView_, leftImage_, leftNameLab_, leftNeedBeanLab_, leftBtn_}, leftGoods_);
    fill({rightView_, rightImage_, rightNameLab_, rightNeedBeanLab_, rightBtn_}, rightGoods_);
}
