/*
 * Builds and fills one comment row. build() makes the author views from kAuthorLayout, the text
 * label, three hidden picture views and the separator once; showComment() fills them for a comment
 * and moves the separator under the lowest item shown. getCommentCellHeight() then reads its
 * height from the separator's position. Pictures stack under the text, kPictureGap apart; a slot
 * with nothing to show is hidden and any pending load on it is cancelled. prepareForReuse cancels
 * loads and clears images, so a download started for the previous comment cannot land in the
 * reused row.
 */
#include "ActivityCentre/CommentCell2.h"

#include "ActivityCentre/PictureFit.h"
#include "Community/Comment.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/SignedInAvatar.h"
#include "UI/Screen.h"
#include "Wire/ServiceReply.h"

#include <string>

namespace {

constexpr double kSmallFontSize = 10;
constexpr double kCommentFontSize = 14;
constexpr double kNameTop = 15;
constexpr double kTimeGapBelowName = 6;
constexpr kit::Size kAvatarSize{CommentCell2::kAvatarPoints, CommentCell2::kAvatarPoints};
// The age stays at the row's top until the first comment is shown.
constexpr double kTimeTopWhenBuilt = 0;
// Avatar 37 points square at (7, 7); the name starts at x 51, the same left edge as the text
// column.
constexpr AuthorLayout kAuthorLayout{
    .avatar = {CommentCell2::kMarginPoints, CommentCell2::kMarginPoints, CommentCell2::kAvatarPoints,
               CommentCell2::kAvatarPoints},
    .name = {CommentCell2::kTextLeft, kNameTop},
    .nameFontSize = kSmallFontSize,
    .nameColor = CommentCell2::kTextColor,
    .timeFontSize = kSmallFontSize,
    .timeColor = CommentCell2::kTimeColor,
    .timeTopWhenBuilt = kTimeTopWhenBuilt,
    .timeGapBelowName = kTimeGapBelowName,
};
constexpr const char* kAvatarPlaceholder = "touxiang2";
constexpr const char* kPicturePlaceholder = "pic_default2";

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<CommentCell2> CommentCell2::create(std::string reuseIdentifier)
{
    // build() runs at once, so every view exists before the first showComment.
    auto cell = std::make_shared<CommentCell2>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

CommentCell2::CommentCell2(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

double CommentCell2::columnWidth()
{
    // On a 320-point screen: 320 − 51 − 7 = 262.
    return ScreenMetrics::screenWidth() - kTextLeft - kMarginPoints;
}

void CommentCell2::build()
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // Built with height 0; showText sizes it for each comment.
    connentLab_ = MarvikLabel::create({kTextLeft, kTextTop, columnWidth(), 0}, std::string(),
                                      kit::Font::systemFont(kCommentFontSize), kTextColor, kit::TextAlignment::Left, 0);
    // Full screen width, at the top until showComment moves it.
    lineView_ = kit::View::create({0, 0, ScreenMetrics::screenWidth(), kLineHeight});
    lineView_->setBackgroundColor(kLineColor);

    const auto& content = contentView();
    author_ = kAuthorLayout.addTo(*content);
    content->addSubview(connentLab_);
    // Every slot starts hidden; only showPictures reveals one.
    for (auto& picture : commentImgs_) {
        picture = kit::ImageView::create();
        picture->setHidden(true);
        content->addSubview(picture);
    }
    // Added last, so the separator draws above the pictures.
    content->addSubview(lineView_);
}

void CommentCell2::showComment(const Comment& comment)
{
    showAvatar(comment);
    kAuthorLayout.showNameAndTime(author_, comment.shownUserName(), comment.ageText());
    showText(comment);
    const std::optional<double> picturesBottom = showPictures(comment);
    // Text ending at 86 with no pictures puts the line at 95, making the row 95.5 high; pictures
    // ending at 300 put it at 318.
    const double lineY =
        picturesBottom ? *picturesBottom + kLineGapAfterPictures : connentLab_->frame().maxY() + kLineGapAfterText;
    const kit::Rect line = lineView_->frame();
    lineView_->setFrame({line.minX(), lineY, line.width(), line.height()});
}

double CommentCell2::getCommentCellHeight() const
{
    // The line's top plus its 0.5-point height.
    return lineView_->frame().minY() + lineView_->frame().height();
}

void CommentCell2::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    for (const auto& picture : commentImgs_) {
        // Stops a load still under way for the previous comment before its image is cleared.
        SDWebCacheCategory::cancelCurrentImageLoad(*picture);
        picture->setImage(nullptr);
    }
}

void CommentCell2::showAvatar(const Comment& comment)
{
    // No avatar of its own: SignedInAvatar picks the picture.
    if (!comment.hasOwnAvatar()) {
        SignedInAvatar::showIn(*author_.avatar,
                               {.placeholder = namedImage(kAvatarPlaceholder), .fittedTo = kAvatarSize});
        return;
    }
    SDWebCacheCategory::setImageWithURL(*author_.avatar, ServiceReply::text(comment.comment_userLogo()),
                                        SDWebCacheCategory::RefreshCache::No, namedImage(kAvatarPlaceholder),
                                        kAvatarSize);
}

void CommentCell2::showText(const Comment& comment)
{
    connentLab_->setText(IsEmply::dealStringWithNewLine(ServiceReply::text(comment.comment_content())));
    // Width is reset and height zeroed before sizeToFit, so the previous comment's size does not
    // carry over; the width is forced back to the column afterwards.
    connentLab_->setFrame({kTextLeft, kTextTop, columnWidth(), 0});
    connentLab_->sizeToFit();
    connentLab_->setFrame({kTextLeft, kTextTop, columnWidth(), connentLab_->frame().height()});
}

std::optional<double> CommentCell2::showPictures(const Comment& comment)
{
    const kit::Value& pictures = comment.comment_pictureAry();
    // Anything but a list counts as no pictures: every slot hides and the result is empty.
    const std::size_t count = pictures.isList() ? pictures.size() : 0;
    std::optional<double> bottom;
    double top = connentLab_->frame().maxY() + kPictureGap;
    for (std::size_t index = 0; index < commentImgs_.size(); ++index) {
        const auto& view = commentImgs_[index];
        // Slots past the list's end get an empty value and are hidden.
        const kit::Value picture = index < count ? pictures[index] : kit::Value();
        std::shared_ptr<const kit::Image> photo;
        if (picture.isData())
            photo = kit::Image::decode(picture.dataValue());
        // A slot that can't be shown does not advance top, so the following pictures close the
        // gap.
        if (!photo && !picture.isDictionary()) {
            SDWebCacheCategory::cancelCurrentImageLoad(*view);
            view->setHidden(true);
            continue;
        }
        kit::Size shown;
        if (photo) {
            shown = PictureFit::shownSize(photo->size().width, photo->size().height, columnWidth());
            // A pending download is cancelled first so it cannot replace the local photo later.
            SDWebCacheCategory::cancelCurrentImageLoad(*view);
            view->setFrame({kTextLeft, top, shown.width, shown.height});
            view->setImage(photo);
        } else {
            // Sized from the dictionary's own width and height.
            shown = PictureFit::shownSize(picture, columnWidth());
            view->setFrame({kTextLeft, top, shown.width, shown.height});
            SDWebCacheCategory::setImageWithURL(*view, ServiceReply::text(picture["Url"]),
                                                SDWebCacheCategory::RefreshCache::No, namedImage(kPicturePlaceholder),
                                                shown);
        }
        view->setHidden(false);
        bottom = view->frame().maxY();
        // Each next picture starts kPictureGap under the previous one's bottom.
        top = *bottom + kPictureGap;
    }
    return bottom;
}
