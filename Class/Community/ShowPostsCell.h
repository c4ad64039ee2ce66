#pragma once

#include "Foundation/Value.h"
#include "Graphics/Color.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <array>
#include <memory>

class MarvikLabel;
class UserShowPosts;

// The row of one show-off post on the board: the author's avatar, name and
// the post's age, the reply count with its icon, the reward or the review
// state, at most two lines of the text and up to three 70-point pictures in
// a row under it, and a separator line. Its parts are built once; each
// showCellContent() sets again every part the post uses and hides the
// others, so a reused cell keeps nothing of its previous post. A post's row
// is as high as its text (at most two lines) plus kRowHeightBesidesText.
class ShowPostsCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ShowPostsCell";
    // Shown while the avatar loads, and for a post without one.
    static constexpr const char* kAvatarPlaceholder = "touxiang2";
    static constexpr double kRowHeightBesidesText = 146.5;
    static constexpr double kMarginPoints = 7;
    static constexpr double kAvatarPoints = 37;
    static constexpr double kAvatarTop = 9;
    static constexpr double kTextTop = 55;
    static constexpr double kPicturePoints = 70;
    static constexpr double kPictureGapPoints = 4;
    static constexpr double kPictureTopGap = 9;
    static constexpr double kLineGapBelowPictures = 11;
    static constexpr double kLineHeight = 0.5;
    static constexpr int kTextLines = 2;
    static constexpr int kShownPictures = 3;
    static constexpr kit::Color kNameColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kGreyColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kRewardColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kReviewColor = kit::Color::rgb(239, 86, 104);
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);
    static constexpr kit::Color kSelectedColor = kit::Color::rgb(230, 230, 230);
    static constexpr const char* kUnderReviewText = "审核中";
    static constexpr const char* kNotApprovedText = "未通过";

    static std::shared_ptr<ShowPostsCell> create(std::string reuseIdentifier = kReuseIdentifier);
    ShowPostsCell(Token token, std::string reuseIdentifier);

    // The height of a post's row: its shown text in two lines at most.
    static double rowHeight(const UserShowPosts& post);

    void showCellContent(const UserShowPosts& post);

    const std::shared_ptr<kit::ImageView>& userLogoImgView() const { return userLogoImgView_; }
    const std::shared_ptr<MarvikLabel>& nameLab() const { return nameLab_; }
    const std::shared_ptr<MarvikLabel>& timeLab() const { return timeLab_; }
    const std::shared_ptr<MarvikLabel>& commentNumLab() const { return commentNumLab_; }
    const std::shared_ptr<MarvikLabel>& jindouNumLab() const { return jindouNumLab_; }
    const std::shared_ptr<kit::ImageView>& commentLogoImgView() const { return commentLogoImgView_; }
    const std::shared_ptr<MarvikLabel>& contentLab() const { return contentLab_; }
    const std::shared_ptr<kit::ImageView>& showPostsImg(int index) const { return showPostsImgs_.at(index); }
    const std::shared_ptr<kit::View>& lineView() const { return lineView_; }

private:
    void build();
    void showAvatar(const UserShowPosts& post);
    void showNameAndTime(const UserShowPosts& post);
    void showRepliesAndReward(const UserShowPosts& post);
    void showText(const UserShowPosts& post);
    void showPictures(const UserShowPosts& post, double top);
    static void showPicture(kit::ImageView& view, const kit::Value& picture);

    std::shared_ptr<kit::ImageView> userLogoImgView_;
    std::shared_ptr<MarvikLabel> nameLab_;
    std::shared_ptr<MarvikLabel> timeLab_;
    std::shared_ptr<MarvikLabel> commentNumLab_;
    std::shared_ptr<MarvikLabel> jindouNumLab_;
    std::shared_ptr<kit::ImageView> commentLogoImgView_;
    std::shared_ptr<MarvikLabel> contentLab_;
    std::array<std::shared_ptr<kit::ImageView>, kShownPictures> showPostsImgs_;
    std::shared_ptr<kit::View> lineView_;
};
