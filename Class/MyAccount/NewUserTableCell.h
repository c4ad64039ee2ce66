#pragma once

#include "Graphics/Image.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <memory>
#include <string>

// A row of the account's tables in its ordinary layout, 55 points high: an
// optional icon, the title in dark grey, the arrow at the right and a
// hairline at the bottom, on a clear background that turns light grey while
// the row is touched. The settings screen and the about page show their
// rows in it without an icon, which moves the title to the left.
//
// Main thread only.
class NewUserTableCell : public kit::TableViewCell {
public:
    static constexpr double kRowHeight = 55;
    static constexpr double kTitleFontSize = 16;
    static constexpr kit::Color kTitleColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kSelectedColor = kit::Color::rgb(230, 230, 230);
    static constexpr kit::Color kRuleColor = kit::Color::rgb(195, 197, 199);
    static constexpr kit::Rect kIconFrame{7, 12, 29, 29};
    static constexpr kit::Rect kTitleBesideIconFrame{48, 12.5, 100, 30};
    static constexpr kit::Rect kTitleAloneFrame{13, 19.5, 240, 15};
    static constexpr kit::Rect kArrowFrame{296, 21.5, 8, 12};
    static constexpr double kRuleLeftPoints = 7;
    static constexpr double kRuleTopPoints = 54.5;
    static constexpr double kRuleHeightPoints = 0.5;

    static std::shared_ptr<NewUserTableCell> create(const std::string& reuseIdentifier);

    NewUserTableCell(Token token, std::string reuseIdentifier);

    // Lays out an ordinary row. Every caller passes type 1; the layout does
    // not depend on it. With no image the title moves to the left.
    void setCellViewByType(int type, std::shared_ptr<const kit::Image> image, const std::string& title);

    const std::shared_ptr<kit::ImageView>& cellImage() const { return cellImage_; }
    const std::shared_ptr<kit::Label>& cellTitle() const { return cellTitle_; }
    const std::shared_ptr<kit::ImageView>& nextImage() const { return nextImage_; }

private:
    std::shared_ptr<kit::ImageView> cellImage_;
    std::shared_ptr<kit::Label> cellTitle_;
    std::shared_ptr<kit::ImageView> nextImage_;
    std::shared_ptr<kit::View> layer_;
};
