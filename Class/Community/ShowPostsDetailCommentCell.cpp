/*
 * Shows one reply under a post: avatar, name and age through AuthorLayout, and the reply's text
 * below, indented past the avatar. build() makes the views once, and showComment() sets them for
 * each reply, placing the separator under the fitted text. rowHeight() measures the same shown
 * text at the same width in a spare label, so it agrees with showComment().
 */
#include "Community/ShowPostsDetailCommentCell.h"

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
constexpr kit::Rect kAvatarFrame{{ShowPostsDetailCommentCell::kMarginPoints, ShowPostsDetailCommentCell::kAvatarTop},
                                 kAvatarSize};
constexpr kit::Point kNameOrigin{kAvatarFrame.maxX() + kNameGapFromAvatar, kAvatarFrame.minY() + kNameDropFromAvatarTop};
constexpr AuthorLayout kAuthorLayout{
    .avatar = kAvatarFrame,
    .name = kNameOrigin,
    .nameFontSize = kSmallFontSize,
    .nameColor = ShowPostsDetailCommentCell::kNameColor,
    .timeFontSize = kSmallFontSize,
    .timeColor = ShowPostsDetailCommentCell::kTimeColor,
    .timeTopWhenBuilt = kNameOrigin.y + kTimeGapWhenBuilt,
    .timeGapBelowName = kTimeGapBelowName,
};
constexpr const char* kAvatarPlaceholder = "touxiang2";

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

double textLeft()
{
    // The text's left edge is the avatar's right edge plus kTextGapFromAvatar.
    return ShowPostsDetailCommentCell::kMarginPoints + ShowPostsDetailCommentCell::kAvatarPoints +
           ShowPostsDetailCommentCell::kTextGapFromAvatar;
}

double textTop()
{
    // The same gap sets the text's top below the avatar's bottom edge, so the text starts that far
    // beyond the avatar in both directions.
    return ShowPostsDetailCommentCell::kAvatarTop + ShowPostsDetailCommentCell::kAvatarPoints +
           ShowPostsDetailCommentCell::kTextGapFromAvatar;
}

double textWidth()
{
    // The width runs from that left edge to the margin at the screen's right.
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
    // A reply keeps its values as they came, so the content is first made text by
    // ServiceReply::text, and then its line breaks are handled for display.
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
    // The text is fitted at textWidth() with no height limit, the same text and width showText()
    // uses, so the two heights agree.
    return kRowHeightBesidesText + label->sizeThatFits({textWidth(), std::numeric_limits<double>::max()}).height;
}

void ShowPostsDetailCommentCell::build()
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(kBackgroundColor);
    connentLab_ = makeTextLabel();
    lineView_ = kit::View::create({0, 0, ScreenMetrics::screenWidth(), kLineHeight});
    lineView_->setBackgroundColor(kLineColor);

    const auto& content = contentView();
    author_ = kAuthorLayout.addTo(*content);
    content->addSubview(connentLab_);
    content->addSubview(lineView_);
}

void ShowPostsDetailCommentCell::showComment(const Comment& comment)
{
    showAvatar(comment);
    kAuthorLayout.showNameAndTime(author_, comment.shownUserName(), comment.ageText());
    showText(comment);
    const kit::Rect line = lineView_->frame();
    // The separator keeps its x, width and height from build() and only moves to kLineGap under
    // the text, so showText() must run first.
    lineView_->setFrame({line.minX(), connentLab_->frame().maxY() + kLineGap, line.width(), line.height()});
}

void ShowPostsDetailCommentCell::showAvatar(const Comment& comment)
{
    // For a reply without its own avatar, SignedInAvatar::showIn fills the view, given the
    // placeholder and the avatar's size.
    if (!comment.hasOwnAvatar()) {
        SignedInAvatar::showIn(*author_.avatar,
                               {.placeholder = namedImage(kAvatarPlaceholder), .fittedTo = kAvatarSize});
        return;
    }
    // The stored avatar value is turned into text by description(), since the reply keeps its
    // values unconverted.
    SDWebCacheCategory::setImageWithURL(*author_.avatar, comment.comment_userLogo().description(),
                                        SDWebCacheCategory::RefreshCache::No, namedImage(kAvatarPlaceholder),
                                        kAvatarSize);
}

void ShowPostsDetailCommentCell::showText(const Comment& comment)
{
    connentLab_->setText(shownText(comment));
    // Resetting the frame before sizeToFit() starts each fit from the full width; afterwards the
    // width is restored and only the fitted height is kept.
    connentLab_->setFrame({textLeft(), textTop(), textWidth(), 0});
    connentLab_->sizeToFit();
    connentLab_->setFrame({textLeft(), textTop(), textWidth(), connentLab_->frame().height()});
}
