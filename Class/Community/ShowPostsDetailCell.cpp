/*
 * Shows a post's detail as the first row of its screen: avatar, name and age through the shared
 * AuthorLayout, then the whole text and up to three photos under it. build() makes the views once.
 * showShowPostsDetail() sets the avatar, name and text, then stacks the photos below the text and
 * puts the separator under them, using the room showPictures() answers. rowHeight() adds up the
 * same heights without a cell, through the same shownPictureSize(), so the row fits the layout.
 */
#include "Community/ShowPostsDetailCell.h"

#include "Community/ShowPostsDetail.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Screen.h"

#include <limits>
#include <string>

namespace {

constexpr double kNameFontSize = 11;
constexpr double kTimeFontSize = 12;
constexpr double kTextFontSize = 14;
constexpr double kNameGapFromAvatar = 7;
constexpr double kNameDropFromAvatarTop = 5;
constexpr double kTimeGapBelowName = 3;
constexpr double kTimeGapWhenBuilt = 8;
constexpr double kTextGapBelowAvatar = 8;
constexpr kit::Size kAvatarSize{ShowPostsDetailCell::kAvatarPoints, ShowPostsDetailCell::kAvatarPoints};
constexpr kit::Rect kAvatarFrame{{ShowPostsDetailCell::kMarginPoints, ShowPostsDetailCell::kAvatarTop}, kAvatarSize};
// The name's origin works out to (7 + 37 + 7, 9 + 5) = (51, 14), and the time's first top to 14 +
// 8 = 22.
constexpr kit::Point kNameOrigin{kAvatarFrame.maxX() + kNameGapFromAvatar, kAvatarFrame.minY() + kNameDropFromAvatarTop};
constexpr AuthorLayout kAuthorLayout{
    .avatar = kAvatarFrame,
    .name = kNameOrigin,
    .nameFontSize = kNameFontSize,
    .nameColor = ShowPostsDetailCell::kNameColor,
    .timeFontSize = kTimeFontSize,
    .timeColor = ShowPostsDetailCell::kTimeColor,
    .timeTopWhenBuilt = kNameOrigin.y + kTimeGapWhenBuilt,
    .timeGapBelowName = kTimeGapBelowName,
};
constexpr const char* kAvatarPlaceholder = "touxiang2";
constexpr const char* kPicturePlaceholder = "pic_default2";

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

double textWidth()
{
    return ScreenMetrics::screenWidth() - 2 * ShowPostsDetailCell::kMarginPoints;
}

std::shared_ptr<MarvikLabel> makeTextLabel(double y)
{
    // The text label spans the screen less both margins, which is 361 points on a 375-point
    // screen.
    return MarvikLabel::create({ShowPostsDetailCell::kMarginPoints, y, textWidth(), 0}, std::string(),
                               kit::Font::systemFont(kTextFontSize), ShowPostsDetailCell::kNameColor,
                               kit::TextAlignment::Left, 0);
}

}

std::shared_ptr<ShowPostsDetailCell> ShowPostsDetailCell::create(std::string reuseIdentifier)
{
    auto cell = std::make_shared<ShowPostsDetailCell>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

ShowPostsDetailCell::ShowPostsDetailCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

kit::Size ShowPostsDetailCell::shownPictureSize(const kit::Value& picture)
{
    const double width = picture["Width"].doubleValue();
    const double height = picture["Height"].doubleValue();
    // A 1000 by 500 photo on a 375-point screen is shown 361 wide and 361 * 500 / 1000 = 180.5
    // high. A 200 by 0 photo becomes a 200 by 200 square, and one with no width becomes a 361
    // square.
    const double shownWidth = width > 0 ? std::min(width, textWidth()) : textWidth();
    // A picture whose proportion is unknown is shown as a square.
    if (!(width > 0) || !(height > 0))
        return {shownWidth, shownWidth};
    return {shownWidth, shownWidth * height / width};
}

double ShowPostsDetailCell::rowHeight(const ShowPostsDetail& detail)
{
    const auto label = makeTextLabel(0);
    label->setText(IsEmply::dealStringWithNewLine(detail.detail_content()));
    // The text is measured at the label's width with no height limit, after the same newline
    // handling showText() applies.
    double height = kRowHeightBesidesContent + label->sizeThatFits({textWidth(), std::numeric_limits<double>::max()}).height;
    const kit::Value& pictures = detail.detail_pictureAry();
    const std::size_t shown = std::min(pictures.size(), std::size_t(kShownPictures));
    // Only the first three photos count, each with the 9-point gap after it, the same ones
    // showPictures() places.
    for (std::size_t index = 0; index < shown; ++index)
        height += shownPictureSize(pictures[index]).height + kPictureGap;
    // The sum matches the layout. The text starts at 54 and the line at 54 + text + 9 + photos;
    // being 0.5 high, the line ends at 63.5 + text + photos, so 64 leaves half a point under it.
    return height;
}

void ShowPostsDetailCell::build()
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // Placed at 9 + 37 + 8 = 54, the same top kTextTop gives it in showText().
    detailLab_ = makeTextLabel(kAvatarFrame.maxY() + kTextGapBelowAvatar);
    lineView_ = kit::View::create({0, 0, ScreenMetrics::screenWidth(), kLineHeight});
    lineView_->setBackgroundColor(kLineColor);

    const auto& content = contentView();
    author_ = kAuthorLayout.addTo(*content);
    content->addSubview(detailLab_);
    // Each photo view starts hidden with an empty frame; showPictures() frames and shows only
    // those the post uses.
    for (auto& picture : detailImgs_) {
        picture = kit::ImageView::create(kit::Rect{});
        picture->setHidden(true);
        content->addSubview(picture);
    }
    content->addSubview(lineView_);
}

void ShowPostsDetailCell::showShowPostsDetail(const ShowPostsDetail& detail)
{
    showAvatar(detail);
    kAuthorLayout.showNameAndTime(author_, detail.shownUserName(), detail.detail_time());
    // showText() must run before showPictures(), because the photos start from the text's fitted
    // bottom.
    showText(detail);
    const double picturesHeight = showPictures(detail);
    const kit::Rect line = lineView_->frame();
    // The line goes 9 points below the text plus the photos' room. Because room counts each photo
    // with the 9 points after it, and the first photo starts 10 below the text, the line falls 8
    // points under the last photo; with no photos it sits 9 under the text.
    lineView_->setFrame({line.minX(), detailLab_->frame().maxY() + kLineGap + picturesHeight, line.width(),
                         line.height()});
}

void ShowPostsDetailCell::showAvatar(const ShowPostsDetail& detail)
{
    if (IsEmply::isEmply(detail.detail_userLogo())) {
        SDWebCacheCategory::cancelCurrentImageLoad(*author_.avatar);
        author_.avatar->setImage(namedImage(kAvatarPlaceholder));
        return;
    }
    SDWebCacheCategory::setImageWithURL(*author_.avatar, detail.detail_userLogo(), SDWebCacheCategory::RefreshCache::No,
                                        namedImage(kAvatarPlaceholder), kAvatarSize);
}

void ShowPostsDetailCell::showText(const ShowPostsDetail& detail)
{
    detailLab_->setText(IsEmply::dealStringWithNewLine(detail.detail_content()));
    // The width is reset before sizeToFit(), so fitting starts from the full width rather than a
    // frame fitted for an earlier post. The last step restores that width with the fitted height.
    detailLab_->setFrame({kMarginPoints, kTextTop, textWidth(), 0});
    detailLab_->sizeToFit();
    detailLab_->setFrame({kMarginPoints, kTextTop, textWidth(), detailLab_->frame().height()});
}

double ShowPostsDetailCell::showPictures(const ShowPostsDetail& detail)
{
    const kit::Value& pictures = detail.detail_pictureAry();
    double top = detailLab_->frame().maxY() + kFirstPictureGap;
    // top tracks where the next photo goes. room leaves out the 10-point first gap; the caller
    // adds its own 9-point gap instead.
    double room = 0;
    for (int index = 0; index < kShownPictures; ++index) {
        const auto& view = detailImgs_[index];
        const bool shown = static_cast<std::size_t>(index) < pictures.size();
        view->setHidden(!shown);
        if (!shown)
            continue;
        const kit::Value picture = pictures[static_cast<std::size_t>(index)];
        const kit::Size size = shownPictureSize(picture);
        view->setFrame({kMarginPoints, top, size.width, size.height});
        // Each photo loads into a frame of its shown size, with the placeholder showing until it
        // arrives and no cache refresh.
        SDWebCacheCategory::setImageWithURL(*view, picture["Url"].stringValue(), SDWebCacheCategory::RefreshCache::No,
                                            namedImage(kPicturePlaceholder), size);
        top += size.height + kPictureGap;
        room += size.height + kPictureGap;
    }
    return room;
}
