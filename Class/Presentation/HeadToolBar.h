#pragma once

#include "Foundation/Value.h"
#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/View.h"

#include <memory>
#include <string>

// The bar across the top of every screen: a title centred on the screen, an
// optional button on the left (as a rule the back button) and, on the right,
// a button or a label. The right label shows a text (the draws left in a
// mini-game) or a number followed by the unit "金豆" (the bean balance).
//
// The bar is as wide as the main screen and, from system version 7.0 on
// (ScreenMetrics::isModernSystem()), 64 points high with its pieces 20 points
// down, under the status bar; before 7.0 it is 44 points high with its pieces
// at the top. Every piece is 44 points high. The bar only lays its pieces out: the screen that owns it
// adds its own actions to leftBtn() and rightBtn() and adds the bar to its
// view. A piece the bar was built without is nullptr, and an action given to
// it goes nowhere.
//
// Main thread only.
class HeadToolBar : public kit::View {
public:
    static constexpr double kTallBarHeight = 64;
    static constexpr double kShortBarHeight = 44;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kPieceHeight = 44;
    static constexpr const char* kBeanUnit = "金豆";

    // A bar with no content, in `frame`.
    static std::shared_ptr<HeadToolBar> create(const kit::Rect& frame);
    // The title alone.
    static std::shared_ptr<HeadToolBar> create(const std::string& title, kit::Color backgroundColor);
    // The title, a left button when a left image is given, and always a
    // right button (empty and transparent when given neither title nor
    // image).
    static std::shared_ptr<HeadToolBar> create(const std::string& title, const std::string& leftBtnTitle,
                                               std::shared_ptr<const kit::Image> leftBtnImg,
                                               std::shared_ptr<const kit::Image> leftBtnHighlightedImg,
                                               const std::string& rightBtnTitle,
                                               std::shared_ptr<const kit::Image> rightBtnImg,
                                               std::shared_ptr<const kit::Image> rightBtnHighlightedImg,
                                               kit::Color backgroundColor);
    // The title, a left button when a left image is given, and at the right
    // `rightLabTitle`: a text in a 14-point label 10 points from the edge, or
    // a number in bold 18 points followed by "金豆"; nothing for any other
    // value.
    static std::shared_ptr<HeadToolBar> create(const std::string& title, const std::string& leftBtnTitle,
                                               std::shared_ptr<const kit::Image> leftBtnImg,
                                               std::shared_ptr<const kit::Image> leftBtnHighlightedImg,
                                               const kit::Value& rightLabTitle, kit::Color backgroundColor);

    HeadToolBar(Token token, const kit::Rect& frame);

    // Replaces the right label's text and places it again: 3 points before
    // "金豆", or 7 points from the right edge when there is no unit.
    void setRightLabText(const std::string& text);

    const std::shared_ptr<kit::Button>& leftBtn() const { return leftBtn_; }
    void setLeftBtn(std::shared_ptr<kit::Button> button) { leftBtn_ = std::move(button); }
    const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }
    void setRightBtn(std::shared_ptr<kit::Button> button) { rightBtn_ = std::move(button); }
    const std::shared_ptr<kit::Label>& rightLab() const { return rightLab_; }
    void setRightLab(std::shared_ptr<kit::Label> label) { rightLab_ = std::move(label); }

    // The builders the bar uses. A white, left-aligned label with a clear
    // background, sized to fit its text from the frame's origin.
    static std::shared_ptr<kit::Label> loadLabelWithFrame(const kit::Rect& frame, const std::string& titleStr,
                                                          const kit::Font& font);
    // The left and right buttons: custom buttons with a clear background, the
    // images of the normal and highlighted states and a bold 14-point title;
    // the highlighted title colour matches the bar's colour.
    static std::shared_ptr<kit::Button> loadLeftButtonWithFrame(const kit::Rect& frame, const std::string& titleStr,
                                                                std::shared_ptr<const kit::Image> image,
                                                                std::shared_ptr<const kit::Image> highlightedImg,
                                                                kit::Color backgroundColor);
    static std::shared_ptr<kit::Button> loadRightButtonWithFrame(const kit::Rect& frame, const std::string& titleStr,
                                                                 std::shared_ptr<const kit::Image> image,
                                                                 std::shared_ptr<const kit::Image> highlightedImg,
                                                                 kit::Color backgroundColor);

    // Where the pieces stand and how high the bar is, for the system
    // version of the device in use now.
    static double contentTop();
    static double barHeight();

private:
    static std::shared_ptr<HeadToolBar> makeBar(kit::Color backgroundColor);
    void addLeftButton(const std::string& title, std::shared_ptr<const kit::Image> image,
                       std::shared_ptr<const kit::Image> highlightedImage, kit::Color backgroundColor);
    void addRightLabel(const kit::Value& rightLabTitle);
    void addTitle(const std::string& title);

    std::shared_ptr<kit::Button> leftBtn_;
    std::shared_ptr<kit::Button> rightBtn_;
    std::shared_ptr<kit::Label> rightLab_;
    std::shared_ptr<kit::Label> jindouStrLab_;
};
