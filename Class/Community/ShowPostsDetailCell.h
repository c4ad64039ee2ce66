#pragma once

#include "Foundation/Value.h"
#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "Presentation/AuthorLayout.h"
#include "UI/ImageView.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <array>
#include <memory>

class MarvikLabel;
class ShowPostsDetail;

// The first row of a post's detail: the author's avatar, name and the
// post's age, the whole text, and the first three photos one under the
// other at their own width (at most the screen's width less the margins),
// keeping their proportions; a separator line ends the row. It shows no
// selection. Each showShowPostsDetail() sets every view again and hides the
// picture views the post does not use, so a reused cell shows only its new
// post. rowHeight() counts the photos the cell shows, three at most.
class ShowPostsDetailCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ShowPostsDetailIdentifier";
    static constexpr double kMarginPoints = 7;
    static constexpr double kAvatarPoints = 37;
    static constexpr double kAvatarTop = 9;
    static constexpr double kTextTop = 54;
    static constexpr double kRowHeightBesidesContent = 64;
    static constexpr double kFirstPictureGap = 10;
    static constexpr double kPictureGap = 9;
    static constexpr double kLineGap = 9;
    static constexpr double kLineHeight = 0.5;
    static constexpr int kShownPictures = 3;
    static constexpr kit::Color kNameColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kTimeColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);

    static std::shared_ptr<ShowPostsDetailCell> create(std::string reuseIdentifier = kReuseIdentifier);
    ShowPostsDetailCell(Token token, std::string reuseIdentifier);

    // The size a photo {"Url", "Width", "Height"} is shown at: its own width,
    // or the screen's width less the margins when it is wider, and the
    // height in its proportion. A photo without a positive width or height
    // is a square of that width (the text's width when it has no width).
    static kit::Size shownPictureSize(const kit::Value& picture);
    // The height of the post's row: the text unlimited, every photo counted.
    static double rowHeight(const ShowPostsDetail& detail);

    void showShowPostsDetail(const ShowPostsDetail& detail);

    const std::shared_ptr<kit::ImageView>& userLogoImg() const { return author_.avatar; }
    const std::shared_ptr<MarvikLabel>& userNameLab() const { return author_.name; }
    const std::shared_ptr<MarvikLabel>& timeLab() const { return author_.time; }
    const std::shared_ptr<MarvikLabel>& detailLab() const { return detailLab_; }
    const std::shared_ptr<kit::ImageView>& detailImg(int index) const { return detailImgs_.at(index); }
    const std::shared_ptr<kit::View>& lineView() const { return lineView_; }

private:
    void build();
    void showAvatar(const ShowPostsDetail& detail);
    void showText(const ShowPostsDetail& detail);
    // Places the photos under the text; answers the room they take.
    double showPictures(const ShowPostsDetail& detail);

    AuthorLayout::Views author_;
    std::shared_ptr<MarvikLabel> detailLab_;
    std::array<std::shared_ptr<kit::ImageView>, kShownPictures> detailImgs_;
    std::shared_ptr<kit::View> lineView_;
};
