/*
 * Lays out the top bar's title, left button and right button or label for the current system
 * version. Each titled create starts from makeBar, which sizes the bar to the screen width and
 * barHeight. It then adds the left button, then the right piece, and the title last. Labels come
 * from loadLabelWithFrame already fitted to their text and are then moved by placePiece. Buttons
 * come from makeBarButton, whose highlighted title colour is picked from the bar colour. The bar
 * keeps its right label and unit so setRightLabText can change the text and place it again.
 */
#include "Presentation/HeadToolBar.h"

#include "LB_Utilities/IsEmply.h"
#include "Presentation/ScreenMetrics.h"

namespace {

constexpr double kTitleFontSize = 18;
constexpr double kButtonTitleFontSize = 14;
constexpr double kRightTextFontSize = 14;
constexpr double kUnitFontSize = 11;
constexpr double kNumberFontSize = 18;

constexpr double kLeftButtonWidth = 73;
constexpr double kRightButtonWidth = 75;
constexpr kit::EdgeInsets kLeftImageInsets{1, 0, 0, 12};
constexpr kit::EdgeInsets kLeftTitleInsets{1, 0, 0, 5};
constexpr kit::EdgeInsets kRightTitleInsets{0, 5, 0, 0};

// Gaps to the right edge and between the number and its unit.
constexpr double kRightTextMargin = 10;
constexpr double kUnitMargin = 7;
constexpr double kUnitDrop = 2;
constexpr double kNumberGap = 3;

// The bars of the two mini-games have highlighted button titles of their own.
constexpr kit::Color kShakeBarColor = kit::Color::rgb(239, 86, 104);
constexpr kit::Color kShakeHighlightedTitle = kit::Color::rgb(250, 170, 180);
constexpr kit::Color kScratchBarColor = kit::Color::rgb(150, 122, 220);
constexpr kit::Color kScratchHighlightedTitle = kit::Color::rgb(200, 190, 240);
constexpr kit::Color kUsualHighlightedTitle = kit::Color::rgb(255, 215, 140);

kit::Color highlightedTitleColor(kit::Color barColor)
{
    // Colours must match exactly. Any bar colour other than the two game colours gets
    // kUsualHighlightedTitle.
    if (barColor == kShakeBarColor) {
        return kShakeHighlightedTitle;
    }
    if (barColor == kScratchBarColor) {
        return kScratchHighlightedTitle;
    }
    return kUsualHighlightedTitle;
}

std::shared_ptr<kit::Button> makeBarButton(const kit::Rect& frame, kit::Color barColor)
{
    auto button = kit::Button::create(frame);
    button->setBackgroundColor(kit::Color::clear());
    button->setTitleColor(highlightedTitleColor(barColor), kit::ControlState::Highlighted);
    return button;
}

void setBarButtonTitle(kit::Button& button, const std::string& title, const kit::EdgeInsets& insets)
{
    // A title that IsEmply::isEmply rejects leaves the button with no title, title font or title
    // insets.
    if (IsEmply::isEmply(title)) {
        return;
    }
    button.setTitle(title, kit::ControlState::Normal);
    button.titleLabel()->setFont(kit::Font::boldSystemFont(kButtonTitleFontSize));
    button.setTitleEdgeInsets(insets);
}

// Gives a label sized to fit the full piece height at `x`, keeping its y.
void placePiece(kit::Label& label, double x, double y)
{
    // Only the height changes. A label fitted to 60 by 21 placed at x 130 becomes 60 by 44 at x
    // 130.
    label.setFrame({x, y, label.bounds().width(), HeadToolBar::kPieceHeight});
}

}

double HeadToolBar::contentTop()
{
    // Checked on every call: 20 on 7.0 or later, otherwise 0.
    return ScreenMetrics::isModernSystem() ? kStatusBarHeight : 0;
}

double HeadToolBar::barHeight()
{
    return ScreenMetrics::isModernSystem() ? kTallBarHeight : kShortBarHeight;
}

std::shared_ptr<HeadToolBar> HeadToolBar::create(const kit::Rect& frame)
{
    return std::make_shared<HeadToolBar>(Token{}, frame);
}

std::shared_ptr<HeadToolBar> HeadToolBar::create(const std::string& title, kit::Color backgroundColor)
{
    // No buttons or right label are made, so leftBtn, rightBtn and rightLab stay null.
    auto bar = makeBar(backgroundColor);
    bar->addTitle(title);
    return bar;
}

std::shared_ptr<HeadToolBar> HeadToolBar::create(const std::string& title, const std::string& leftBtnTitle,
                                                 std::shared_ptr<const kit::Image> leftBtnImg,
                                                 std::shared_ptr<const kit::Image> leftBtnHighlightedImg,
                                                 const std::string& rightBtnTitle,
                                                 std::shared_ptr<const kit::Image> rightBtnImg,
                                                 std::shared_ptr<const kit::Image> rightBtnHighlightedImg,
                                                 kit::Color backgroundColor)
{
    auto bar = makeBar(backgroundColor);
    bar->addLeftButton(leftBtnTitle, std::move(leftBtnImg), std::move(leftBtnHighlightedImg), backgroundColor);
    // The right button is added even with neither title nor image. It fills the last 75 points of
    // the screen at contentTop.
    bar->rightBtn_ = loadRightButtonWithFrame(
        {ScreenMetrics::screenWidth() - kRightButtonWidth, contentTop(), kRightButtonWidth, kPieceHeight},
        rightBtnTitle, std::move(rightBtnImg), std::move(rightBtnHighlightedImg), backgroundColor);
    bar->addSubview(bar->rightBtn_);
    bar->addTitle(title);
    return bar;
}

std::shared_ptr<HeadToolBar> HeadToolBar::create(const std::string& title, const std::string& leftBtnTitle,
                                                 std::shared_ptr<const kit::Image> leftBtnImg,
                                                 std::shared_ptr<const kit::Image> leftBtnHighlightedImg,
                                                 const kit::Value& rightLabTitle, kit::Color backgroundColor)
{
    auto bar = makeBar(backgroundColor);
    bar->addLeftButton(leftBtnTitle, std::move(leftBtnImg), std::move(leftBtnHighlightedImg), backgroundColor);
    bar->addRightLabel(rightLabTitle);
    bar->addTitle(title);
    return bar;
}

HeadToolBar::HeadToolBar(Token token, const kit::Rect& frame) : kit::View(token, frame) {}

std::shared_ptr<HeadToolBar> HeadToolBar::makeBar(kit::Color backgroundColor)
{
    auto bar = create(kit::Rect{0, 0, ScreenMetrics::screenWidth(), barHeight()});
    bar->setBackgroundColor(backgroundColor);
    return bar;
}

void HeadToolBar::addLeftButton(const std::string& title, std::shared_ptr<const kit::Image> image,
                                std::shared_ptr<const kit::Image> highlightedImage, kit::Color backgroundColor)
{
    // Without a normal image there is no left button at all, even when a title or a highlighted
    // image is given, and leftBtn stays null.
    if (!image) {
        return;
    }
    leftBtn_ = loadLeftButtonWithFrame({0, contentTop(), kLeftButtonWidth, kPieceHeight}, title, std::move(image),
                                       std::move(highlightedImage), backgroundColor);
    addSubview(leftBtn_);
}

void HeadToolBar::addRightLabel(const kit::Value& rightLabTitle)
{
    const double top = contentTop();
    // Both kinds of value show their own description as the label's text.
    if (rightLabTitle.isText()) {
        rightLab_ = loadLabelWithFrame({0, top, 0, 0}, rightLabTitle.description(),
                                       kit::Font::systemFont(kRightTextFontSize));
        // Right-aligned: on a 320-point screen, a text fitted to 50 points starts at 320 - 50 - 10
        // = 260.
        placePiece(*rightLab_, ScreenMetrics::screenWidth() - rightLab_->bounds().width() - kRightTextMargin, top);
        addSubview(rightLab_);
    } else if (rightLabTitle.isNumber()) {
        // The unit is placed first because the number's x is measured from the unit's left edge.
        jindouStrLab_ = loadLabelWithFrame({0, top, 0, 0}, kBeanUnit, kit::Font::systemFont(kUnitFontSize));
        // The unit sits 2 points lower than the number. A unit 24 wide on a 320-point screen
        // starts at 320 - 24 - 7 = 289.
        placePiece(*jindouStrLab_, ScreenMetrics::screenWidth() - jindouStrLab_->bounds().width() - kUnitMargin,
                   top + kUnitDrop);
        addSubview(jindouStrLab_);

        rightLab_ = loadLabelWithFrame({0, top, 0, 0}, rightLabTitle.description(),
                                       kit::Font::boldSystemFont(kNumberFontSize));
        // Continuing that example, a number 30 wide starts at 289 - 30 - 3 = 256.
        placePiece(*rightLab_, jindouStrLab_->frame().minX() - rightLab_->bounds().width() - kNumberGap, top);
        addSubview(rightLab_);
    }
}

void HeadToolBar::addTitle(const std::string& title)
{
    const double top = contentTop();
    auto label = loadLabelWithFrame({0, top, 0, 0}, title, kit::Font::boldSystemFont(kTitleFontSize));
    // The title is centred on the screen, not between the buttons, so a long one can overlap them.
    // A title 100 wide on a 320-point screen starts at 110.
    placePiece(*label, ScreenMetrics::screenWidth() / 2 - label->bounds().width() / 2, top);
    addSubview(label);
}

void HeadToolBar::setRightLabText(const std::string& text)
{
    // A bar built without a right label ignores the call.
    if (!rightLab_) {
        return;
    }
    rightLab_->setText(text);
    // The label is refitted before x is computed, so the width used is the new text's. The y kept
    // is the label's current top.
    rightLab_->sizeToFit();
    const double width = rightLab_->bounds().width();
    // Whether the unit label exists, not the kind of value, chooses the anchor. With a unit, the
    // number's right edge stays 3 points before it.
    const double x = jindouStrLab_ ? jindouStrLab_->frame().minX() - width - kNumberGap
                                   : ScreenMetrics::screenWidth() - width - kUnitMargin;
    placePiece(*rightLab_, x, rightLab_->frame().minY());
}

std::shared_ptr<kit::Label> HeadToolBar::loadLabelWithFrame(const kit::Rect& frame, const std::string& titleStr,
                                                            const kit::Font& font)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setTextColor(kit::Color::white());
    label->setTextAlignment(kit::TextAlignment::Left);
    label->setFont(font);
    label->setText(titleStr);
    // Fitted after the font and text are set, so the size reflects both; the width and height
    // passed in are replaced.
    label->sizeToFit();
    return label;
}

std::shared_ptr<kit::Button> HeadToolBar::loadLeftButtonWithFrame(const kit::Rect& frame, const std::string& titleStr,
                                                                  std::shared_ptr<const kit::Image> image,
                                                                  std::shared_ptr<const kit::Image> highlightedImg,
                                                                  kit::Color backgroundColor)
{
    auto button = makeBarButton(frame, backgroundColor);
    // Unlike the right button, the left one always sets both state images and its image insets.
    // addLeftButton calls it only when there is a normal image.
    button->setImage(std::move(image), kit::ControlState::Normal);
    button->setImage(std::move(highlightedImg), kit::ControlState::Highlighted);
    button->setImageEdgeInsets(kLeftImageInsets);
    setBarButtonTitle(*button, titleStr, kLeftTitleInsets);
    return button;
}

std::shared_ptr<kit::Button> HeadToolBar::loadRightButtonWithFrame(const kit::Rect& frame, const std::string& titleStr,
                                                                   std::shared_ptr<const kit::Image> image,
                                                                   std::shared_ptr<const kit::Image> highlightedImg,
                                                                   kit::Color backgroundColor)
{
    auto button = makeBarButton(frame, backgroundColor);
    // A highlighted image without a normal one is ignored.
    if (image) {
        button->setImage(std::move(image), kit::ControlState::Normal);
        button->setImage(std::move(highlightedImg), kit::ControlState::Highlighted);
    }
    // The title is set whether or not an image was, so a right button can show text alone.
    setBarButtonTitle(*button, titleStr, kRightTitleInsets);
    return button;
}
