/*
 * Fills and lays out a table row for one show-off post from a UserShowPosts. build() makes every
 * view once and adds it to the content view. showCellContent() then sets the views in a fixed
 * order, because later steps place their views from frames the earlier steps just set: the reply
 * count takes its top from the name, the pictures take theirs from the text, and the separator
 * takes its top from the pictures. rowHeight() fits the same text in a spare label made like the
 * cell's own, so the height it answers matches what showCellContent() lays out.
 */
#include "Community/ShowPostsCell.h"

#include "Community/UserShowPosts.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "LB_Utilities/CompressImage.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Screen.h"

#include <limits>
#include <string>

namespace {

constexpr double kSmallFontSize = 11;
constexpr double kTextFontSize = 14;
constexpr double kRewardFontSize = 16;
constexpr double kNameGapFromAvatar = 7;
constexpr double kNameDropFromAvatarTop = 5;
constexpr double kTimeGapBelowName = 3;
constexpr double kIconGapBeforeCount = 4;
constexpr double kIconDropBelowCountTop = 1;
constexpr kit::Size kAvatarSize{ShowPostsCell::kAvatarPoints, ShowPostsCell::kAvatarPoints};
constexpr kit::Size kPictureSize{ShowPostsCell::kPicturePoints, ShowPostsCell::kPicturePoints};
constexpr const char* kPicturePlaceholder = "pic_default";
constexpr const char* kCommentIcon = "icon_comment";

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    // Loads the named image at the main screen's scale, so placeholders and the icon match the
    // display's pixel density.
    return kit::Image::named(name, kit::Screen::main().scale());
}

std::shared_ptr<MarvikLabel> oneLineLabel(const kit::Rect& frame, const kit::Font& font, kit::Color color,
                                          kit::TextAlignment alignment)
{
    return MarvikLabel::create(frame, std::string(), font, color, alignment, 1);
}

std::shared_ptr<MarvikLabel> makeTextLabel()
{
    // The text spans the screen less a margin on each side, so on a 375-point screen it is 375 - 2
    // * 7 = 361 points wide. The label gets the header's two-line count, and rowHeight() measures
    // with this same label.
    const double width = ScreenMetrics::screenWidth() - 2 * ShowPostsCell::kMarginPoints;
    return MarvikLabel::create({ShowPostsCell::kMarginPoints, ShowPostsCell::kTextTop, width, 0}, std::string(),
                               kit::Font::systemFont(kTextFontSize), ShowPostsCell::kNameColor,
                               kit::TextAlignment::Left, ShowPostsCell::kTextLines);
}

// Sizes a label to its text and moves it so that its right edge stands the
// margin away from the screen's right edge.
void placeAtRightEdge(kit::Label& label, double y)
{
    label.sizeToFit();
    const kit::Size size = label.frame().size;
    // On a 375-point screen, a label fitted to 20 points wide lands at x = 375 - 7 - 20 = 348.
    label.setFrame({ScreenMetrics::screenWidth() - ShowPostsCell::kMarginPoints - size.width, y, size.width,
                    size.height});
}

}

std::shared_ptr<ShowPostsCell> ShowPostsCell::create(std::string reuseIdentifier)
{
    // build() runs right after construction because the constructor only passes the reuse
    // identifier on; a cell made without create() has none of its views.
    auto cell = std::make_shared<ShowPostsCell>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

ShowPostsCell::ShowPostsCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

double ShowPostsCell::rowHeight(const UserShowPosts& post)
{
    // A fresh label with the cell's font, width and line count takes contentLab_'s place, so the
    // height is known before any cell shows the post.
    const auto label = makeTextLabel();
    label->setText(IsEmply::getFiltrationString(post.user_content()));
    const double width = label->frame().size.width;
    // The text is fitted at its full width with no height limit, and the rest of the row is added.
    // The text starts at 55, and 9 + 70 + 11 + 0.5 below it end the separator at 145.5 plus the
    // text's height, so 146.5 leaves one point under the line.
    return label->sizeThatFits({width, std::numeric_limits<double>::max()}).height + kRowHeightBesidesText;
}

void ShowPostsCell::build()
{
    const kit::Font small = kit::Font::systemFont(kSmallFontSize);
    userLogoImgView_ = kit::ImageView::create(kit::Rect{kMarginPoints, kAvatarTop, kAvatarPoints, kAvatarPoints});
    // The name starts 7 points right of the avatar and 5 below its top: x = 7 + 37 + 7 = 51, y = 9
    // + 5 = 14. Its zero size is set by sizeToFit() in showNameAndTime().
    nameLab_ = oneLineLabel({userLogoImgView_->frame().maxX() + kNameGapFromAvatar, kAvatarTop + kNameDropFromAvatarTop,
                             0, 0},
                            small, kNameColor, kit::TextAlignment::Left);
    // The time, count and reward labels and the icon get empty frames here; showNameAndTime() and
    // showRepliesAndReward() place them for each post.
    timeLab_ = oneLineLabel({}, small, kGreyColor, kit::TextAlignment::Left);
    commentNumLab_ = oneLineLabel({}, small, kGreyColor, kit::TextAlignment::Right);
    jindouNumLab_ = oneLineLabel({}, kit::Font::boldSystemFont(kRewardFontSize), kRewardColor, kit::TextAlignment::Left);
    commentLogoImgView_ = kit::ImageView::create(kit::Rect{});
    // The comment icon never changes, so it is set once; showRepliesAndReward() reads its size to
    // frame it.
    commentLogoImgView_->setImage(namedImage(kCommentIcon));
    contentLab_ = makeTextLabel();
    for (int index = 0; index < kShownPictures; ++index) {
        // Each slot keeps this x for good and only its top is set per post: 7, 81 and 155 points,
        // each 70 wide with 4 between.
        const double x = kMarginPoints + index * (kPicturePoints + kPictureGapPoints);
        showPostsImgs_[index] = kit::ImageView::create(kit::Rect{x, 0, kPicturePoints, kPicturePoints});
        // Stays hidden until showPictures() finds a picture for the slot.
        showPostsImgs_[index]->setHidden(true);
    }
    lineView_ = kit::View::create();
    lineView_->setBackgroundColor(kLineColor);

    const auto& content = contentView();
    for (const std::shared_ptr<kit::View>& part :
         {std::static_pointer_cast<kit::View>(userLogoImgView_), std::static_pointer_cast<kit::View>(nameLab_),
          std::static_pointer_cast<kit::View>(timeLab_), std::static_pointer_cast<kit::View>(commentNumLab_),
          std::static_pointer_cast<kit::View>(jindouNumLab_), std::static_pointer_cast<kit::View>(commentLogoImgView_),
          std::static_pointer_cast<kit::View>(contentLab_)}) {
        content->addSubview(part);
    }
    for (const auto& picture : showPostsImgs_)
        content->addSubview(picture);
    content->addSubview(lineView_);

    // This view is shown behind the row while it is selected.
    auto selected = kit::View::create();
    selected->setBackgroundColor(kSelectedColor);
    setSelectedBackgroundView(selected);
}

void ShowPostsCell::showCellContent(const UserShowPosts& post)
{
    showAvatar(post);
    showNameAndTime(post);
    // Runs after showNameAndTime() because it takes the reply count's top from the name label's
    // fitted frame.
    showRepliesAndReward(post);
    showText(post);
    // The picture row goes 9 points below the text's fitted bottom. Its room is kept even when the
    // post has no pictures, matching the fixed part of rowHeight().
    const double picturesTop = contentLab_->frame().maxY() + kPictureTopGap;
    showPictures(post, picturesTop);
    // The separator sits 11 points under the picture row. For a text 34 points high, picturesTop
    // is 55 + 34 + 9 = 98 and the line's top is 98 + 70 + 11 = 179.
    lineView_->setFrame(
        {0, picturesTop + kPicturePoints + kLineGapBelowPictures, ScreenMetrics::screenWidth(), kLineHeight});
}

void ShowPostsCell::showAvatar(const UserShowPosts& post)
{
    // A post without an avatar link gets the placeholder at once. Cancelling first keeps a
    // download started for the cell's earlier post from replacing it later.
    if (IsEmply::isEmply(post.user_userLogo())) {
        SDWebCacheCategory::cancelCurrentImageLoad(*userLogoImgView_);
        userLogoImgView_->setImage(namedImage(kAvatarPlaceholder));
        return;
    }
    // The placeholder shows until the avatar arrives, fitted to 37 by 37; the cache is used
    // without a refresh.
    SDWebCacheCategory::setImageWithURL(*userLogoImgView_, post.user_userLogo(), SDWebCacheCategory::RefreshCache::No,
                                        namedImage(kAvatarPlaceholder), kAvatarSize);
}

void ShowPostsCell::showNameAndTime(const UserShowPosts& post)
{
    // Name and time are each fitted to their text. The time then goes under the name at the name's
    // left edge, 3 points lower.
    nameLab_->setText(post.shownUserName());
    nameLab_->sizeToFit();
    timeLab_->setText(post.user_userTime());
    timeLab_->sizeToFit();
    const kit::Rect name = nameLab_->frame();
    timeLab_->setFrame({name.minX(), name.maxY() + kTimeGapBelowName, timeLab_->frame().width(),
                        timeLab_->frame().height()});
}

void ShowPostsCell::showRepliesAndReward(const UserShowPosts& post)
{
    commentNumLab_->setText(std::to_string(post.user_replyNum()));
    // The count's top is the name's top, so the two share a line at opposite edges.
    placeAtRightEdge(*commentNumLab_, nameLab_->frame().minY());
    const kit::Rect count = commentNumLab_->frame();
    // Without an image the icon gets a zero size and sits 4 points left of the count.
    const kit::Size icon = commentLogoImgView_->image() ? commentLogoImgView_->image()->size() : kit::Size{};
    commentLogoImgView_->setFrame(
        {count.minX() - kIconGapBeforeCount - icon.width, count.minY() + kIconDropBelowCountTop, icon.width,
         icon.height});

    // The count and icon are framed before this check, so a post that is not approved still lays
    // them out, only hidden.
    const bool approved = post.user_status() == UserShowPosts::kApproved;
    commentNumLab_->setHidden(!approved);
    commentLogoImgView_->setHidden(!approved);
    if (approved) {
        jindouNumLab_->setText(std::string("+").append(std::to_string(post.user_golds())));
        jindouNumLab_->setTextColor(kRewardColor);
        jindouNumLab_->setFont(kit::Font::boldSystemFont(kRewardFontSize));
    } else {
        // Only the two review states have a text; any other state keeps
        // the label's last text in the review style.
        if (post.user_status() == UserShowPosts::kUnderReview)
            jindouNumLab_->setText(kUnderReviewText);
        else if (post.user_status() == UserShowPosts::kNotApproved)
            jindouNumLab_->setText(kNotApprovedText);
        jindouNumLab_->setTextColor(kReviewColor);
        jindouNumLab_->setFont(kit::Font::boldSystemFont(kSmallFontSize));
    }
    // The reward or review text sits right-aligned just under the count, whose frame is set even
    // when the count is hidden.
    placeAtRightEdge(*jindouNumLab_, count.maxY());
}

void ShowPostsCell::showText(const UserShowPosts& post)
{
    contentLab_->setText(IsEmply::getFiltrationString(post.user_content()));
    // sizeToFit() gives the height, and the width is then set back to the full text width, so the
    // frame keeps that width whatever the text's length.
    contentLab_->sizeToFit();
    const kit::Rect fitted = contentLab_->frame();
    contentLab_->setFrame(
        {fitted.minX(), fitted.minY(), ScreenMetrics::screenWidth() - 2 * kMarginPoints, fitted.height()});
}

void ShowPostsCell::showPictures(const UserShowPosts& post, double top)
{
    // Only the first three entries of the post's picture list are shown.
    const kit::Value& pictures = post.user_pictureAry();
    for (int index = 0; index < kShownPictures; ++index) {
        const auto& view = showPostsImgs_[index];
        // Each slot past the list's end is hidden, so a reused cell shows none of an earlier
        // post's extra pictures.
        const bool shown = static_cast<std::size_t>(index) < pictures.size();
        view->setHidden(!shown);
        if (!shown)
            continue;
        // Only the top moves; x stays as build() set it.
        view->setFrame({view->frame().minX(), top, kPicturePoints, kPicturePoints});
        showPicture(*view, pictures[static_cast<std::size_t>(index)]);
    }
}

void ShowPostsCell::showPicture(kit::ImageView& view, const kit::Value& picture)
{
    // A "Url" given as text is downloaded, cut to 70 by 70, and refreshed in the cache. One given
    // as data is an image already at hand, so it is decoded and cut here.
    const kit::Value url = picture["Url"];
    if (url.isText()) {
        SDWebCacheCategory::setCutImageWithURL(
            view, url.stringValue(), SDWebCacheCategory::RefreshCache::Yes,
            SDWebCacheCategory::NeedSetViewContentMode::Yes, SDWebCacheCategory::NeedBgColor::Yes,
            namedImage(kPicturePlaceholder), kPictureSize);
    } else if (url.isData()) {
        // Cancels any download still running for the view, so the download cannot overwrite the
        // local image.
        SDWebCacheCategory::cancelCurrentImageLoad(view);
        view.setImage(CompressImage::imageWithCutImage(kit::Image::decode(url.dataValue()), kPictureSize));
    }
}
