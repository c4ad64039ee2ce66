#include "Community/ShowPostsDetailCommentCell.h"

#include "Community/Comment.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "LB_Utilities/IsEmply.h"
#include "LB_Utilities/MarvikLabel.h"
#include "LB_Utilities/SDWebCacheCategory.h"
#include "LB_Utilities/ScreenMetrics.h"
#include "LB_Utilities/SignedInAvatar.h"
#include "UI/Screen.h"
#include "Wire/ServiceReply.h"

#include <limits>
#include <string>

namespace {

constexpr double kSmallFontSize = 10;
constexpr double kTextFontSize = 14;
constexpr double kNameGapFromAvatar = 7;
constexpr double kNameDropFromAvatarTop = 8;
constexpr double kTimeGapWhenBuilt = 8;
constexpr double kTimeGapBelowName = 6;
constexpr kit::Size kAvatarSize{ShowPostsDetailCommentCell::kAvatarPoints, ShowPostsDetailCommentCell::kAvatarPoints};
constexpr const char* kAvatarPlaceholder = "touxiang2";

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

double textLeft()
{
    return ShowPostsDetailCommentCell::kMarginPoints + ShowPostsDetailCommentCell::kAvatarPoints +
           ShowPostsDetailCommentCell::kTextGapFromAvatar;
}

double textTop()
{
    return ShowPostsDetailCommentCell::kAvatarTop + ShowPostsDetailCommentCell::kAvatarPoints +
           ShowPostsDetailCommentCell::kTextGapFromAvatar;
}

double textWidth()
{
    return ScreenMetrics::screenWidth() - textLeft() - ShowPostsDetailCommentCell::kMarginPoints;
}

std::shared_ptr<MarvikLabel> makeTextLabel()
{
    return MarvikLabel::create({textLeft(), textTop(), textWidth(), 0}, std::string(),
                               kit::Font::systemFont(kTextFontSize), ShowPostsDetailCommentCell::kNameColor,
                               kit::TextAlignment::Left, 0);
}

std::string shownText(const Comment& comment)
{
    return IsEmply::dealStringWithNewLine(ServiceReply::text(comment.comment_content()));
}

}

std::shared_ptr<ShowPostsDetailCommentCell> ShowPostsDetailCommentCell::create(std::string reuseIdentifier)
{
    auto cell = std::make_shared<ShowPostsDetailCommentCell>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

ShowPostsDetailCommentCell::ShowPostsDetailCommentCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

double ShowPostsDetailCommentCell::rowHeight(const Comment& comment)
{
    const auto label = makeTextLabel();
    label->setText(shownText(comment));
    return kRowHeightBesidesText + label->sizeThatFits({textWidth(), std::numeric_limits<double>::max()}).height;
}

void ShowPostsDetailCommentCell::build()
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(kBackgroundColor);
    userLogoImg_ = kit::ImageView::create(kit::Rect{kMarginPoints, kAvatarTop, kAvatarPoints, kAvatarPoints});
    const kit::Rect avatar = userLogoImg_->frame();
    const kit::Font small = kit::Font::systemFont(kSmallFontSize);
    userNameLab_ = MarvikLabel::create({avatar.maxX() + kNameGapFromAvatar, avatar.minY() + kNameDropFromAvatarTop, 0, 0},
                                       std::string(), small, kNameColor, kit::TextAlignment::Left, 1);
    timeLab_ = MarvikLabel::create({userNameLab_->frame().minX(), userNameLab_->frame().maxY() + kTimeGapWhenBuilt, 0, 0},
                                   std::string(), small, kTimeColor, kit::TextAlignment::Left, 1);
    connentLab_ = makeTextLabel();
    lineView_ = kit::View::create({0, 0, ScreenMetrics::screenWidth(), kLineHeight});
    lineView_->setBackgroundColor(kLineColor);

    const auto& content = contentView();
    content->addSubview(userLogoImg_);
    content->addSubview(userNameLab_);
    content->addSubview(timeLab_);
    content->addSubview(connentLab_);
    content->addSubview(lineView_);
}

void ShowPostsDetailCommentCell::showComment(const Comment& comment)
{
    showAvatar(comment);
    showNameAndTime(comment);
    showText(comment);
    const kit::Rect line = lineView_->frame();
    lineView_->setFrame({line.minX(), connentLab_->frame().maxY() + kLineGap, line.width(), line.height()});
}

void ShowPostsDetailCommentCell::showAvatar(const Comment& comment)
{
    if (!comment.hasOwnAvatar()) {
        SignedInAvatar::showIn(*userLogoImg_, namedImage(kAvatarPlaceholder), kAvatarSize);
        return;
    }
    SDWebCacheCategory::setImageWithURL(*userLogoImg_, comment.comment_userLogo().description(),
                                        SDWebCacheCategory::RefreshCache::No, namedImage(kAvatarPlaceholder),
                                        kAvatarSize);
}

void ShowPostsDetailCommentCell::showNameAndTime(const Comment& comment)
{
    userNameLab_->setText(comment.shownUserName());
    userNameLab_->sizeToFit();
    timeLab_->setText(comment.ageText());
    timeLab_->sizeToFit();
    const kit::Rect name = userNameLab_->frame();
    const kit::Rect time = timeLab_->frame();
    timeLab_->setFrame({time.minX(), name.minY() + name.height() + kTimeGapBelowName, time.width(), time.height()});
}

void ShowPostsDetailCommentCell::showText(const Comment& comment)
{
    connentLab_->setText(shownText(comment));
    connentLab_->setFrame({textLeft(), textTop(), textWidth(), 0});
    connentLab_->sizeToFit();
    connentLab_->setFrame({textLeft(), textTop(), textWidth(), connentLab_->frame().height()});
}
