#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"

#include <memory>
#include <string>

class GameGroup;

// The head row of an app task in the task hall: the application's icon, its
// name and information line, the beans still to earn ("+N" at the right
// edge) and the sign-in badge ("可签到" or "已签到"). The row is built once
// and filled from a GameGroup at each reuse; it keeps no model and makes no
// request. A row below another task starts with a grey band 5 points high.
//
// Main thread only, like every view.
class TaskAppCell : public kit::TableViewCell {
public:
    enum class SeparatedLine { No, Yes };

    static constexpr double kSeparatorBandHeight = 5;
    static constexpr double kBadgeWidth = 56;
    static constexpr double kBadgeHeight = 15;
    static constexpr double kBeanRightMargin = 7;
    static constexpr double kInfoRightMargin = 15;
    static constexpr double kInfoGapBelowName = 6;
    static constexpr kit::Color kBandColor = kit::Color::rgb(230, 230, 230);
    static constexpr kit::Color kNameColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kGreen = kit::Color::rgb(112, 166, 35);
    static constexpr const char* kPlaceholderImage = "appIcon.png";
    static constexpr const char* kCanSignText = "可签到";
    static constexpr const char* kSignedText = "已签到";

    // `cellHeight` is accepted for the caller's record; the layout does not
    // depend on it.
    static std::shared_ptr<TaskAppCell> create(std::string reuseIdentifier, SeparatedLine isSeparatedLine,
                                               double cellHeight);

    TaskAppCell(Token token, std::string reuseIdentifier);

    void setHeadViewByAppGroup(const GameGroup& group);

    // A label with a clear background, that colour and that font.
    static std::shared_ptr<kit::Label> loadWithLabel(const kit::Rect& frame, const kit::Color& textColor,
                                                     const kit::Font& font);

    const std::shared_ptr<kit::ImageView>& appIconImg() const { return appIconImg_; }
    const std::shared_ptr<kit::Label>& appNameLab() const { return appNameLab_; }
    const std::shared_ptr<kit::Label>& appInfoLab() const { return appInfoLab_; }
    const std::shared_ptr<kit::Label>& appBeanNumLab() const { return appBeanNumLab_; }
    const std::shared_ptr<kit::Label>& canSign() const { return canSign_; }

private:
    void build(SeparatedLine isSeparatedLine);
    void showOpenBeans(const GameGroup& group);
    void showSignInBadge(const GameGroup& group);

    std::shared_ptr<kit::ImageView> appIconImg_;
    std::shared_ptr<kit::Label> appNameLab_;
    std::shared_ptr<kit::Label> appInfoLab_;
    std::shared_ptr<kit::Label> appBeanNumLab_;
    std::shared_ptr<kit::Label> canSign_;
};
