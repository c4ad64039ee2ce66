#pragma once

#include "Graphics/Color.h"
#include "Presentation/AuthorLayout.h"
#include "UI/ImageView.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <array>
#include <memory>
#include <optional>

class Comment;
class MarvikLabel;

// One comment on an activity's detail: the author's avatar, name and the
// comment's age, the text beside the avatar's column, up to three of its
// pictures one under the other below the text, and a separator. A picture is
// either one on the service ({"Url", "Width", "Height"}, loaded) or the bytes
// of a photo the user has just sent (shown at once, nothing loaded); each is
// scaled to the text's width when wider, and one without a usable size shows
// as a square (PictureFit). A comment without an avatar of its own is the
// signed-in user's: it shows the picture chosen on the profile screen, else
// the stored avatar address, else the default head.
//
// getCommentCellHeight() is the row's height once a comment is shown: the
// bottom of the separator. A reused cell shows only its last comment. The
// row shows no selection.
class CommentCell2 : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CommentCell";
    static constexpr int kShownPictures = 3;
    static constexpr double kMarginPoints = 7;
    static constexpr double kAvatarPoints = 37;
    static constexpr double kTextLeft = 51;
    static constexpr double kTextTop = 52;
    static constexpr double kPictureGap = 7;
    static constexpr double kLineGapAfterPictures = 18;
    static constexpr double kLineGapAfterText = 9;
    static constexpr double kLineHeight = 0.5;
    static constexpr kit::Color kTextColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kTimeColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);

    static std::shared_ptr<CommentCell2> create(std::string reuseIdentifier = kReuseIdentifier);
    CommentCell2(Token token, std::string reuseIdentifier);

    // The width of the text and of the widest picture.
    static double columnWidth();

    void showComment(const Comment& comment);
    double getCommentCellHeight() const;
    void prepareForReuse() override;

    const std::shared_ptr<kit::ImageView>& userLogoImg() const { return author_.avatar; }
    const std::shared_ptr<MarvikLabel>& userNameLab() const { return author_.name; }
    const std::shared_ptr<MarvikLabel>& timeLab() const { return author_.time; }
    const std::shared_ptr<MarvikLabel>& connentLab() const { return connentLab_; }
    const std::shared_ptr<kit::ImageView>& commentImg(int index) const { return commentImgs_.at(std::size_t(index)); }
    const std::shared_ptr<kit::View>& lineView() const { return lineView_; }

private:
    void build();
    void showAvatar(const Comment& comment);
    void showText(const Comment& comment);
    // Shows the comment's pictures; the bottom of the last one, or nothing.
    std::optional<double> showPictures(const Comment& comment);

    AuthorLayout::Views author_;
    std::shared_ptr<MarvikLabel> connentLab_;
    std::array<std::shared_ptr<kit::ImageView>, kShownPictures> commentImgs_;
    std::shared_ptr<kit::View> lineView_;
};
