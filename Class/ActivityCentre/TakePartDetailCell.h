#pragma once

#include "ActivityCentre/TakePartDetail.h"
#include "Graphics/Color.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <array>
#include <memory>

class MarvikLabel;

// The first row of an activity's detail: the activity's text across the
// screen, up to three of its pictures one under the other, each scaled to
// the text's width when wider (PictureFit), the green button "参与评论"
// that opens the composer, and a separator under it. The row's height,
// rowHeight(), counts every picture of the activity, also those after the
// third that the row does not show. The screen adds its own target to the
// button. The row shows no selection.
class TakePartDetailCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TaskPartDetailCell";
    static constexpr const char* kJoinTitle = "参与评论";
    static constexpr int kShownPictures = 3;
    static constexpr double kMarginPoints = 7;
    static constexpr double kGapPoints = 9;
    static constexpr double kButtonHeight = 41;
    static constexpr double kTextFontSize = 14;
    static constexpr kit::Color kTextColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kButtonColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);

    static std::shared_ptr<TakePartDetailCell> create(std::string reuseIdentifier = kReuseIdentifier);
    TakePartDetailCell(Token token, std::string reuseIdentifier);

    // The height of the row for `detail` on the main screen.
    static double rowHeight(const TakePartDetail& detail);
    // The width of the text and of the widest picture.
    static double columnWidth();

    void showTakePartDetail(const TakePartDetail& detail);

    const std::shared_ptr<MarvikLabel>& contentLab() const { return contentLab_; }
    const std::shared_ptr<kit::ImageView>& pictureView(int index) const { return pictures_.at(std::size_t(index)); }
    const std::shared_ptr<kit::Button>& takePartBtn() const { return takePartBtn_; }
    const std::shared_ptr<kit::View>& lineView() const { return lineView_; }

private:
    void build();

    std::shared_ptr<MarvikLabel> contentLab_;
    std::array<std::shared_ptr<kit::ImageView>, kShownPictures> pictures_;
    std::shared_ptr<kit::Button> takePartBtn_;
    std::shared_ptr<kit::View> lineView_;
};
