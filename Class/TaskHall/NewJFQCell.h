#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "UI/Button.h"
#include "UI/Control.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <memory>
#include <string>

class JFQClass;

// A row of the task hall's offer walls, two walls side by side. Each half
// shows one wall (JFQClass): its icon, its name followed by "赚钱频道", the
// beans it advertises ("+N") and, when the wall has new offers, a numbered
// badge on the icon's corner. An invisible button covers each half and
// tints it while the finger is down; the task hall adds its own action to
// the buttons, so the cell has no delegate. The right half shows only while
// isDouble is set.
//
// The caller sets leftJFQ, rightJFQ and isDouble and calls
// loadWithCellContent(); the icons are loaded into leftImage and rightImage
// by the caller. A half without a wall shows empty texts and no badge.
// Main thread only.
class NewJFQCell : public kit::TableViewCell {
public:
    static constexpr double kRowHeight = 75;
    static constexpr double kLineWidth = 0.5;
    static constexpr int kLeftButtonTag = 10110;
    static constexpr int kRightButtonTag = 10111;
    // The badge's number: a larger count takes the smaller font.
    static constexpr int kSmallBadgeFontFrom = 10;
    static constexpr double kBadgeFontSize = 11;
    static constexpr double kSmallBadgeFontSize = 10;

    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);
    static constexpr kit::Color kTouchedColor = kit::Color::rgb(230, 230, 230);
    static constexpr kit::Color kBadgeNumberColor = kit::Color::rgb(239, 86, 104);
    static constexpr kit::Color kNameColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kBeanColor = kit::Color::rgb(255, 170, 25);
    static constexpr const char* kBadgeImage = "tipNumber.png";
    static constexpr const char* kZhuanQianText = "赚钱频道";

    static std::shared_ptr<NewJFQCell> create(std::string reuseIdentifier);

    NewJFQCell(Token token, std::string reuseIdentifier);

    void loadWithCellContent();

    static std::shared_ptr<kit::ImageView> loadWithAdGenXinImage(const kit::Rect& frame);
    static std::shared_ptr<kit::Label> loadWithAdGenXinNumberLabel(const kit::Rect& frame);
    static std::shared_ptr<kit::Label> loadWithUniversalLabel(const kit::Rect& frame, const kit::Font& font);
    static std::shared_ptr<kit::Label> loadWithBeanNumberLabel(const kit::Rect& frame);

    // Touch feedback of the left half's button: tinted while pressed.
    void changeColor(kit::Control& sender);
    void revertColor(kit::Control& sender);
    void onClickBtn(kit::Control& sender);
    void cancelTouch();
    // The same for the right half.
    void changeColor2(kit::Control& sender);
    void revertColor2(kit::Control& sender);
    void onClickBtn2(kit::Control& sender);
    void cancelTouch2();

    bool isDouble() const { return isDouble_; }
    void setIsDouble(bool isDouble) { isDouble_ = isDouble; }
    const std::shared_ptr<JFQClass>& leftJFQ() const { return leftJFQ_; }
    void setLeftJFQ(std::shared_ptr<JFQClass> wall) { leftJFQ_ = std::move(wall); }
    const std::shared_ptr<JFQClass>& rightJFQ() const { return rightJFQ_; }
    void setRightJFQ(std::shared_ptr<JFQClass> wall) { rightJFQ_ = std::move(wall); }

    const std::shared_ptr<kit::View>& leftView() const { return left_.view; }
    const std::shared_ptr<kit::View>& rightView() const { return right_.view; }
    const std::shared_ptr<kit::ImageView>& leftImage() const { return left_.image; }
    const std::shared_ptr<kit::ImageView>& rightImage() const { return right_.image; }
    const std::shared_ptr<kit::ImageView>& leftAdGenXinImg() const { return left_.badge; }
    const std::shared_ptr<kit::ImageView>& rightAdGenXinImg() const { return right_.badge; }
    const std::shared_ptr<kit::Label>& leftAdNumberLab() const { return left_.badgeNumber; }
    const std::shared_ptr<kit::Label>& rightAdNumberLab() const { return right_.badgeNumber; }
    const std::shared_ptr<kit::Label>& leftNameLab() const { return left_.name; }
    const std::shared_ptr<kit::Label>& rightNameLab() const { return right_.name; }
    const std::shared_ptr<kit::Label>& leftBeanNumberLab() const { return left_.beans; }
    const std::shared_ptr<kit::Label>& rightBeanNumberLab() const { return right_.beans; }
    const std::shared_ptr<kit::Button>& leftButton() const { return left_.button; }
    const std::shared_ptr<kit::Button>& rightButton() const { return right_.button; }

private:
    // The views of one half.
    struct Half {
        std::shared_ptr<kit::View> view;
        std::shared_ptr<kit::ImageView> image;
        std::shared_ptr<kit::Button> button;
        std::shared_ptr<kit::ImageView> badge;
        std::shared_ptr<kit::Label> badgeNumber;
        std::shared_ptr<kit::Label> name;
        std::shared_ptr<kit::Label> zhuanQian;
        std::shared_ptr<kit::Label> beans;
    };

    void build();
    static Half buildHalf(const kit::Rect& frame, int buttonTag);
    void wireTouchFeedback();
    static void fillHalf(Half& half, const JFQClass& wall, bool inUse);
    static void showBadge(Half& half, int newOffers);

    bool isDouble_ = false;
    std::shared_ptr<JFQClass> leftJFQ_;
    std::shared_ptr<JFQClass> rightJFQ_;
    Half left_;
    Half right_;
};
