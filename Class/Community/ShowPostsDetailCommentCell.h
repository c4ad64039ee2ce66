#pragma once

#include "Graphics/Color.h"
#include "Presentation/AuthorLayout.h"
#include "UI/ImageView.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <memory>

class Comment;
class MarvikLabel;

// One reply under a post's detail, on a light grey ground: the author's
// avatar, name and the reply's age, the text beside the avatar's column
// and a separator line. A reply without an avatar of its own (one the user
// has just sent) shows the signed-in user's: the picture chosen on the
// profile screen, else the stored avatar address, else the default head.
// The age is worked out each time the cell is filled, so a reply just sent
// reads "刚刚". It shows no selection, and a reused cell keeps nothing of
// its previous reply.
class ShowPostsDetailCommentCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ShowPostsDetailCommentIdentifier";
    static constexpr double kMarginPoints = 7;
    static constexpr double kAvatarPoints = 37;
    static constexpr double kAvatarTop = 8;
    static constexpr double kTextGapFromAvatar = 8;
    static constexpr double kRowHeightBesidesText = 64;
    static constexpr double kLineGap = 9;
    static constexpr double kLineHeight = 0.5;
    static constexpr kit::Color kBackgroundColor = kit::Color::rgb(250, 250, 250);
    static constexpr kit::Color kNameColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kTimeColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);

    static std::shared_ptr<ShowPostsDetailCommentCell> create(std::string reuseIdentifier = kReuseIdentifier);
    ShowPostsDetailCommentCell(Token token, std::string reuseIdentifier);

    // The height of a reply's row: its text wrapped beside the avatar.
    static double rowHeight(const Comment& comment);

    void showComment(const Comment& comment);

    const std::shared_ptr<kit::ImageView>& userLogoImg() const { return author_.avatar; }
    const std::shared_ptr<MarvikLabel>& userNameLab() const { return author_.name; }
    const std::shared_ptr<MarvikLabel>& timeLab() const { return author_.time; }
    const std::shared_ptr<MarvikLabel>& connentLab() const { return connentLab_; }
    const std::shared_ptr<kit::View>& lineView() const { return lineView_; }

private:
    void build();
    void showAvatar(const Comment& comment);
    void showText(const Comment& comment);

    AuthorLayout::Views author_;
    std::shared_ptr<MarvikLabel> connentLab_;
    std::shared_ptr<kit::View> lineView_;
};
