#pragma once

#include "Graphics/Color.h"
#include "UI/ImageView.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <memory>
#include <string>

class MarvikLabel;

// One row of the daily activities list, 74 points high: the activity's
// picture on the left, its title in at most two lines beside it, the number
// of its comments with a comment icon at the bottom right of the title's
// column, an arrow on the right and a separator under the row. A reused row
// shows only what it was given last.
class TakePartCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TaskPartCell";
    static constexpr double kRowHeight = 74;
    static constexpr kit::Rect kPictureFrame{7, 7, 76, 60};
    static constexpr double kTitleLeft = 90;
    static constexpr double kTitleRightInset = 25;
    static constexpr double kTitleHeight = 40;
    static constexpr double kCountBottom = 64;
    static constexpr kit::Color kTitleColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kCountColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);
    static constexpr kit::Color kSelectedColor = kit::Color::rgb(230, 230, 230);

    static std::shared_ptr<TakePartCell> create(std::string reuseIdentifier = kReuseIdentifier);
    TakePartCell(Token token, std::string reuseIdentifier);

    void setTakePartCellContent(const std::string& title, const std::string& imageUrl,
                                const std::string& commentCountStr);

    const std::shared_ptr<kit::ImageView>& logoImgView() const { return logoImgView_; }
    const std::shared_ptr<MarvikLabel>& titleLab() const { return titleLab_; }
    const std::shared_ptr<MarvikLabel>& commentCount() const { return commentCount_; }
    const std::shared_ptr<kit::ImageView>& commentIcon() const { return commentIcon_; }
    const std::shared_ptr<kit::ImageView>& arrow() const { return arrow_; }

private:
    void build();
    void placeCount();

    std::shared_ptr<kit::ImageView> logoImgView_;
    std::shared_ptr<MarvikLabel> titleLab_;
    std::shared_ptr<MarvikLabel> commentCount_;
    std::shared_ptr<kit::ImageView> commentIcon_;
    std::shared_ptr<kit::ImageView> arrow_;
    std::shared_ptr<kit::View> line_;
};
