#pragma once

#include "Presentation/MarvikLabel.h"
#include "TaskHall/Guise.h"
#include "UI/ImageView.h"
#include "UI/TableViewCell.h"

#include <memory>
#include <string>

// The task hall's row of a featured card: the card's icon at the left, its
// title and second line beside it, the fixed "+3000" in orange at the right
// edge, over a 75-point card area with a 5-point grey band beneath (the row
// is kRowHeight high). The row builds its views once and is filled for each
// card with showGarnishContent(); it shows no selection highlight and holds
// no card. Main thread only.
class GarnishedCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GarnishedCell";
    static constexpr double kRowHeight = 80;
    static constexpr double kCardHeight = 75;
    static constexpr double kBandHeight = 5;
    static constexpr double kIconX = 7;
    static constexpr double kTitleGapPoints = 10;
    static constexpr double kTitleY = 20;
    static constexpr double kSubTitleGapPoints = 7;
    static constexpr double kBeanY = 22;
    static constexpr double kBeanRightMargin = 7;
    static constexpr kit::Color kTitleColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kSubTitleColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kBeanColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kBandColor = kit::Color::rgb(230, 230, 230);

    static std::shared_ptr<GarnishedCell> create(const std::string& reuseIdentifier = kReuseIdentifier);

    GarnishedCell(Token token, const std::string& reuseIdentifier);

    // Puts the card's icon, title and second line on the row.
    void showGarnishContent(const Guise& guise);

    const std::shared_ptr<kit::ImageView>& iconImg() const { return iconImg_; }
    const std::shared_ptr<MarvikLabel>& titleLab() const { return titleLab_; }
    const std::shared_ptr<MarvikLabel>& subTitleLab() const { return subTitleLab_; }
    const std::shared_ptr<MarvikLabel>& jindouLab() const { return jindouLab_; }

private:
    void buildViews();

    std::shared_ptr<kit::ImageView> iconImg_;
    std::shared_ptr<MarvikLabel> titleLab_;
    std::shared_ptr<MarvikLabel> subTitleLab_;
    std::shared_ptr<MarvikLabel> jindouLab_;
};
