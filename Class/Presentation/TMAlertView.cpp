/*
 * Builds and presents two kinds of modal card panel. The tip panel has a light bulb, a title, four
 * tip lines, a caption with an optional check box and an OK button; the QR panel has a code image
 * with the user's avatar over it, an introduction and optional cancel and save buttons. A create
 * overload builds the pieces on the panel over a white rounded card, and show() or showCodeView()
 * centres the panel on the top-most presented controller's view, which triggers
 * willMoveToSuperview to lay a dark backdrop beneath it and play a pop animation. Each button
 * tells the weakly held delegate, then close() removes backdrop and panel.
 */
#include "Presentation/TMAlertView.h"

#include "Base/OwnAvatar.h"
#include "Foundation/UserDefaults.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/DashLine.h"
#include "Presentation/SDWebCacheCategory.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using kit::Rect;

// Pieces of both panels.
constexpr Rect kDashLineFrame{0, 40, TMAlertView::kPanelWidth, 0.6};
constexpr double kSeparatorThickness = 0.5;
constexpr double kTitleFontSize = 16;
constexpr const char* kTitleFontName = "Helvetica-Bold";
constexpr double kTipFontSize = 11;
constexpr double kButtonFontSize = 15;

// The tip panel.
constexpr Rect kLightBulbFrame{22, 11, 17, 18};
constexpr Rect kTipTitleFrame{10, 14, TMAlertView::kPanelWidth, 16};
constexpr Rect kFirstTipFrame{10, 51, TMAlertView::kPanelWidth, 11};
// Tip lines sit 20 points apart at y 51, 71, 91 and 111, each 11 high, so the fourth ends at 122,
// above the caption at 131.
constexpr double kTipLineSpacing = 20;
constexpr Rect kCaptionFrame{0, 131, TMAlertView::kPanelWidth, 11};
// The check box overlaps the caption's row (caption 131 to 142, box 128 to 145) at x 95.
constexpr Rect kCheckBoxFrame{95, 128, 17, 17};
// The separator at 150 and the OK button from 151 to 191 close the panel below the caption;
// lowerPiecesUnderTheTips moves them down together.
constexpr Rect kTipSeparatorFrame{0, 150, TMAlertView::kPanelWidth, kSeparatorThickness};
constexpr Rect kOkButtonFrame{0, 151, TMAlertView::kPanelWidth, 40};
constexpr const char* kLightBulbImage = "dengpao_red@2x.png";

// remakeContent(): a title centred on the whole card, the bulb beside a
// short centred title, and tips as high as their text.
constexpr Rect kRemadeTitleFrame{0, 14, TMAlertView::kPanelWidth, 16};
// The bulb moves from x 22 to 78 when remakeContent() centres the title across the card.
constexpr Rect kRemadeLightBulbFrame{78, 11, 17, 18};
constexpr double kRemadeTipX = 10;
// Gap between tips stacked by remakeContent().
constexpr double kRemadeTipGap = 5;
// A tip laid out again (remakeContent(), wrapTipsInCard()) ends inside the card.
constexpr double kTipWidthInCard = 259;

// Copies a frame moved down by the given points; x, width and height stay as they are.
Rect lowered(const Rect& frame, double points)
{
    return {frame.origin.x, frame.origin.y + points, frame.size.width, frame.size.height};
}

// The QR panel.
constexpr Rect kCodeTitleFrame{0, 14, TMAlertView::kPanelWidth, 16};
constexpr Rect kCodeImageFrame{55, 50, 160, 160};
// These two frames are in the code image view's coordinates, since both views are its subviews: a
// white 43-point square at 58 with the 35-point avatar 4 points inside it.
constexpr Rect kAvatarFrameFrame{58, 58, 43, 43};
constexpr Rect kAvatarFrame{62, 62, 35, 35};
// The introduction starts at y 210, right under the 160-point code image that starts at 50.
constexpr Rect kIntroductionFrame{45, 210, 180, 30};
constexpr Rect kCodeSeparatorFrame{0, 260, TMAlertView::kPanelWidth, kSeparatorThickness};
// Cancel and save sit side by side, 135 points each, with the divider on their seam at x 135.
constexpr Rect kCancelButtonFrame{0, 260, 135, 40};
constexpr Rect kSaveButtonFrame{135, 260, 135, 40};
constexpr Rect kButtonDividerFrame{135, 260, kSeparatorThickness, 40};

constexpr const char* kAvatarPlaceholderImage = "touxiang2.png";

// The panel keeps its size and floats as its host resizes.
constexpr kit::Autoresizing kFlexibleMargins =
    kit::Autoresizing::FlexibleLeftMargin | kit::Autoresizing::FlexibleRightMargin |
    kit::Autoresizing::FlexibleTopMargin | kit::Autoresizing::FlexibleBottomMargin;

// Loads a bundled image at the main screen's scale.
std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

// The base factory; the others call it so the panel is owned by a shared_ptr, which self() and
// shared_from_this() need.
std::shared_ptr<TMAlertView> TMAlertView::create(const kit::Rect& frame)
{
    return std::make_shared<TMAlertView>(Token{}, frame);
}

std::shared_ptr<TMAlertView> TMAlertView::create(const std::string& title, const std::string& oneTip,
                                                 const std::string& twoTip, const std::string& threeTip,
                                                 const std::string& fourTip, const std::string& tipContent,
                                                 std::shared_ptr<const kit::Image> tipImage,
                                                 std::shared_ptr<const kit::Image> tipHighlightImage,
                                                 const std::string& okContent,
                                                 const std::shared_ptr<const kit::Image>& /*bgImage*/,
                                                 const std::string& jifenName)
{
    auto panel = create({0, 0, kPanelWidth, kTipPanelHeight});
    // The check images are stored before building, because buildTipPanel adds a check box only
    // when both are set.
    panel->noCheckImage_ = std::move(tipImage);
    panel->isCheckImage_ = std::move(tipHighlightImage);
    panel->jfqCheckMark_ = jifenName;
    // The four tips in display order, top to bottom.
    const std::string tips[4] = {oneTip, twoTip, threeTip, fourTip};
    panel->buildTipPanel(title, tips, tipContent, okContent);
    return panel;
}

std::shared_ptr<TMAlertView> TMAlertView::create(const std::string& title, const kit::Bytes& userPic,
                                                 std::shared_ptr<const kit::Image> produceImg,
                                                 const std::string& introduce, const std::string& okBtnTitle,
                                                 const std::string& cancleTitle)
{
    auto panel = create({0, 0, kPanelWidth, kCodePanelHeight});
    // Stored before building, because buildCodePanel reads codeImg_ for the code image view.
    panel->codeImg_ = std::move(produceImg);
    panel->buildCodePanel(title, userPic, introduce, okBtnTitle, cancleTitle);
    return panel;
}

TMAlertView::TMAlertView(Token token, const kit::Rect& frame) : View(token, frame) {}

std::shared_ptr<TMAlertView> TMAlertView::self()
{
    // Used as the target of button actions and for the weak pointers in popIn(); valid only once a
    // shared_ptr owns the panel.
    return std::static_pointer_cast<TMAlertView>(shared_from_this());
}

void TMAlertView::startPanel(double cardHeight)
{
    // Pieces are added to the panel itself, not to the card, so clipping the panel hides anything
    // past its frame.
    setClipsToBounds(true);
    setAutoresizingMask(kFlexibleMargins);
    // The card is added first, so every later subview draws above it.
    card_ = kit::View::create({0, 0, kPanelWidth, cardHeight});
    card_->setBackgroundColor(kit::Color::white());
    card_->setCornerRadius(kCardCornerRadius);
    addSubview(card_);
}

void TMAlertView::buildTipPanel(const std::string& title, const std::string (&tips)[4], const std::string& caption,
                                const std::string& okTitle)
{
    startPanel(kTipCardHeight);
    // The dashed line at y 40 divides the title row from the tips.
    addSubview(DashLine::create(kDashLineFrame));

    dengpao_ = kit::ImageView::create(kLightBulbFrame);
    dengpao_->setImage(namedImage(kLightBulbImage));
    addSubview(dengpao_);

    alertViewTitle_ = kit::Label::create(kTipTitleFrame);
    alertViewTitle_->setText(title);
    alertViewTitle_->setTextAlignment(kit::TextAlignment::Center);
    alertViewTitle_->setFont(kit::Font::named(kTitleFontName, kTitleFontSize));
    alertViewTitle_->setTextColor(kTipTextColor);
    alertViewTitle_->setBackgroundColor(kit::Color::clear());
    addSubview(alertViewTitle_);

    oneContent_ = addTipLine(tips[0], kFirstTipFrame.origin.y);
    twoContent_ = addTipLine(tips[1], kFirstTipFrame.origin.y + kTipLineSpacing);
    threeContent_ = addTipLine(tips[2], kFirstTipFrame.origin.y + 2 * kTipLineSpacing);
    fourContent_ = addTipLine(tips[3], kFirstTipFrame.origin.y + 3 * kTipLineSpacing);

    tipContent_ = kit::Label::create(kCaptionFrame);
    tipContent_->setText(caption);
    tipContent_->setTextAlignment(kit::TextAlignment::Center);
    tipContent_->setFont(kit::Font::systemFont(kTipFontSize));
    tipContent_->setTextColor(kCaptionColor);
    tipContent_->setBackgroundColor(kit::Color::clear());
    addSubview(tipContent_);

    // A check box only when both images were given; otherwise tipButton_ and checkImage_ stay
    // null, which lowerPiecesUnderTheTips, show() and onClickedCheck() each test.
    if (noCheckImage_ && isCheckImage_) {
        addCheckBox(kCaptionFrame);
    }

    // Kept in a field, unlike the QR panel's separators, so it can be moved down later.
    tipSeparator_ = loadSeprateLineWithFrame(kTipSeparatorFrame);
    addSubview(tipSeparator_);

    okContent_ = kit::Button::create(kOkButtonFrame);
    okContent_->setBackgroundColor(kit::Color::clear());
    okContent_->setClipsToBounds(true);
    okContent_->setTitle(okTitle, kit::ControlState::Normal);
    okContent_->titleLabel()->setFont(kit::Font::systemFont(kButtonFontSize));
    okContent_->setTitleColor(kOkTitleColor, kit::ControlState::Normal);
    okContent_->setTitleColor(kHighlightedTitleColor, kit::ControlState::Highlighted);
    // Only a touch released inside the button fires onClickedOk.
    okContent_->addTarget(self(), "onClickedOk", &TMAlertView::onClickedOk, kit::ControlEvents::TouchUpInside);
    addSubview(okContent_);
}

// Each tip label takes the first tip's fixed 11-point height and may wrap by character; only
// remakeContent() or wrapTipsInCard() give a longer tip the height it needs.
std::shared_ptr<kit::Label> TMAlertView::addTipLine(const std::string& text, double y)
{
    auto line = kit::Label::create({kFirstTipFrame.origin.x, y, kFirstTipFrame.size.width, kFirstTipFrame.size.height});
    line->setText(text);
    line->setTextAlignment(kit::TextAlignment::Left);
    line->setNumberOfLines(0);
    line->setLineBreakMode(kit::LineBreakMode::CharacterWrap);
    line->setFont(kit::Font::systemFont(kTipFontSize));
    line->setTextColor(kTipTextColor);
    line->setBackgroundColor(kit::Color::clear());
    addSubview(line);
    return line;
}

// Two buttons reach onClickedCheck: a clear one spanning the caption, and the box itself. The box
// gets no image here; show() sets it from isChecked_.
void TMAlertView::addCheckBox(const kit::Rect& captionFrame)
{
    // The caption takes taps too: a transparent button over it.
    tipButton_ = kit::Button::create(captionFrame);
    tipButton_->setBackgroundColor(kit::Color::clear());
    tipButton_->addTarget(self(), "onClickedCheck", &TMAlertView::onClickedCheck, kit::ControlEvents::TouchUpInside);
    addSubview(tipButton_);

    checkImage_ = kit::Button::create(kCheckBoxFrame);
    checkImage_->addTarget(self(), "onClickedCheck", &TMAlertView::onClickedCheck, kit::ControlEvents::TouchUpInside);
    addSubview(checkImage_);
}

void TMAlertView::buildCodePanel(const std::string& title, const kit::Bytes& userPic, const std::string& introduce,
                                 const std::string& okTitle, const std::string& cancelTitle)
{
    // The QR panel's card takes the full panel height.
    startPanel(kCodePanelHeight);

    alertViewTitle_ = loadLabelWithFrame(kCodeTitleFrame, title, kit::Font::named(kTitleFontName, kTitleFontSize));
    alertViewTitle_->setTextAlignment(kit::TextAlignment::Center);
    addSubview(alertViewTitle_);

    addSubview(DashLine::create(kDashLineFrame));

    codeImgView_ = kit::ImageView::create(kCodeImageFrame);
    codeImgView_->setImage(codeImg_);
    addSubview(codeImgView_);

    auto avatarBackground = kit::View::create(kAvatarFrameFrame);
    avatarBackground->setBackgroundColor(kit::Color::white());
    codeImgView_->addSubview(avatarBackground);

    // Empty bytes skip decoding; when there is no picture, either way, the stored avatar address
    // is passed so loadImageViewWithFrame fetches it by address.
    auto picture = userPic.empty() ? nullptr : kit::Image::decode(userPic);
    const std::string address = picture ? std::string() : OwnAvatar::storedAddress();
    codeImgView_->addSubview(loadImageViewWithFrame(kAvatarFrame, std::move(picture), address));

    oneContent_ = loadLabelWithFrame(kIntroductionFrame, introduce, kit::Font::systemFont(kTipFontSize));
    oneContent_->setTextAlignment(kit::TextAlignment::Center);
    addSubview(oneContent_);

    addSubview(loadSeprateLineWithFrame(kCodeSeparatorFrame));
    // Buttons are added only when both titles are non-empty by IsEmply's test.
    if (!IsEmply::isEmply(okTitle) && !IsEmply::isEmply(cancelTitle)) {
        addCodeButtons(okTitle, cancelTitle);
    }
    addSubview(loadSeprateLineWithFrame(kButtonDividerFrame));
}

void TMAlertView::addCodeButtons(const std::string& okTitle, const std::string& cancelTitle)
{
    // Tags tell the two apart in onClickedCodeBtn, which both buttons share.
    cancelButton_ = loadBtnWithFrame(kCancelButtonFrame, cancelTitle);
    cancelButton_->setTag(kCancelButtonTag);
    saveButton_ = loadBtnWithFrame(kSaveButtonFrame, okTitle);
    saveButton_->setTag(kSaveButtonTag);
    for (const auto& button : {cancelButton_, saveButton_}) {
        button->setClipsToBounds(true);
        button->addTarget(self(), "onClickedCodeBtn", &TMAlertView::onClickedCodeBtn,
                          kit::ControlEvents::TouchUpInside);
        addSubview(button);
    }
}

// Re-lays the tip panel's title, bulb and tips; a QR panel returns at once.
void TMAlertView::remakeContent()
{
    // Only the tip panel has a light bulb and tip lines.
    if (!dengpao_) {
        return;
    }
    alertViewTitle_->setFrame(kRemadeTitleFrame);
    dengpao_->setFrame(kRemadeLightBulbFrame);
    // Tips are stacked by their fitted heights: heights 11, 24, 11 and 11 give y 51, 67, 96 and
    // 112. The caption, buttons and card are not moved.
    double y = kFirstTipFrame.origin.y;
    for (const auto& line : {oneContent_, twoContent_, threeContent_, fourContent_}) {
        // Each tip is fitted to 259 points wide with unlimited height.
        const double height = line->sizeThatFits({kTipWidthInCard, std::numeric_limits<double>::max()}).height;
        line->setFrame({kRemadeTipX, y, kTipWidthInCard, height});
        y += height + kRemadeTipGap;
    }
}

// Grows the tip panel so long tips fit: each tip is fitted to 259 points wide, later tips and the
// pieces below move down by the extra wrapped lines, and the card grows by the same amount.
void TMAlertView::wrapTipsInCard()
{
    // Only the tip panel has a light bulb and tip lines.
    if (!dengpao_) {
        return;
    }
    double y = kFirstTipFrame.origin.y;
    double grown = 0;
    for (const auto& line : {oneContent_, twoContent_, threeContent_, fourContent_}) {
        const double fitted = line->sizeThatFits({kTipWidthInCard, std::numeric_limits<double>::max()}).height;
        const double height = std::max(kFirstTipFrame.size.height, fitted);
        line->setFrame({kFirstTipFrame.origin.x, y, kTipWidthInCard, height});
        const double lineHeight = line->font().lineHeight();
        // The first line is already inside the 20-point spacing, so only lines beyond it count. A
        // fitted height of 26 with a 13-point line height gives floor(2) − 1 = 1 extra line, so
        // grown and the next tip's y both gain 13; a one-line tip at the 11-point minimum gives
        // floor(0.85) − 1 = −1, clamped to 0.
        const double wrappedLines = std::max(0.0, std::floor(height / lineHeight) - 1);
        grown += wrappedLines * lineHeight;
        y += kTipLineSpacing + wrappedLines * lineHeight;
    }
    lowerPiecesUnderTheTips(grown);
}

// Moves the caption, its buttons, the separator and the OK button down by grown from their built
// positions, so calling it again with the same value moves nothing further.
void TMAlertView::lowerPiecesUnderTheTips(double grown)
{
    tipContent_->setFrame(lowered(kCaptionFrame, grown));
    if (tipButton_) {
        tipButton_->setFrame(lowered(kCaptionFrame, grown));
    }
    if (checkImage_) {
        checkImage_->setFrame(lowered(kCheckBoxFrame, grown));
    }
    tipSeparator_->setFrame(lowered(kTipSeparatorFrame, grown));
    okContent_->setFrame(lowered(kOkButtonFrame, grown));
    const double cardHeight = kTipCardHeight + grown;
    card_->setFrame({0, 0, kPanelWidth, cardHeight});
    kit::Rect panel = frame();
    // The panel is never made shorter than its built height, even when the card is.
    panel.size.height = std::max(kTipPanelHeight, cardHeight);
    setFrame(panel);
}

void TMAlertView::show()
{
    // The box shows the stored choice before the panel appears.
    if (checkImage_) {
        checkImage_->setBackgroundImage(isChecked_ ? isCheckImage_ : noCheckImage_, kit::ControlState::Normal);
    }
    // Centring uses the card's current height, which wrapTipsInCard may have grown.
    presentCentred(card_ ? card_->frame().height() : kTipCardHeight);
}

void TMAlertView::showCodeView()
{
    // The QR panel is centred by its built height.
    presentCentred(kCodePanelHeight);
}

std::shared_ptr<kit::ViewController> TMAlertView::appRootViewController()
{
    // Starts at the key window's root controller and follows presented controllers to the top-most
    // one; null when there is no key window or its root is not a view controller.
    const auto window = kit::Screen::main().keyWindow();
    auto top = window ? std::dynamic_pointer_cast<kit::ViewController>(window->rootController()) : nullptr;
    while (top && top->presentedViewController()) {
        top = top->presentedViewController();
    }
    return top;
}

std::shared_ptr<kit::View> TMAlertView::presentingView()
{
    if (const auto top = appRootViewController()) {
        return top->view();
    }
    // Without a controller the panel goes on the key window itself, which may also be null.
    return kit::Screen::main().keyWindow();
}

void TMAlertView::presentCentred(double cardHeight)
{
    const auto host = presentingView();
    // No host means nothing is added, so no backdrop or animation either.
    if (!host) {
        return;
    }
    const kit::Size area = host->bounds().size;
    kit::Rect placed = frame();
    // Centred by card height: on a 667-point-high host with a 200-point card the top is (667 −
    // 200) / 2 = 233.5.
    placed.origin = {(area.width - kPanelWidth) / 2, (area.height - cardHeight) / 2};
    setFrame(placed);
    // Adding the panel triggers willMoveToSuperview, which puts the backdrop on the host first, so
    // the panel lands above it.
    host->addSubview(self());
}

void TMAlertView::willMoveToSuperview(const std::shared_ptr<kit::View>& newSuperview)
{
    // A removal (null superview) needs no backdrop.
    if (!newSuperview) {
        return;
    }
    if (!backImageView_) {
        // Made once, sized to the host's bounds and stretching with it; close() drops it so the
        // next presentation makes it afresh.
        backImageView_ = kit::View::create(newSuperview->bounds());
        backImageView_->setBackgroundColor(kit::Color::black());
        backImageView_->setAlpha(kBackdropAlpha);
        backImageView_->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    }
    newSuperview->addSubview(backImageView_);
    popIn();
}

void TMAlertView::popIn()
{
    // The start state is set without animation so the panel does not visibly shrink from its old
    // state before growing.
    kit::Animation::performWithoutAnimation([this] {
        setTransform(kit::Transform::scale(kPopStartScale, kPopStartScale));
        setAlpha(0);
    });
    // The blocks hold only a weak pointer, so a panel closed mid-animation is not kept alive and
    // the later steps do nothing.
    const std::weak_ptr<TMAlertView> weak = self();
    animate(
        kPopGrowSeconds,
        [weak] {
            if (auto panel = weak.lock()) {
                panel->setTransform(kit::Transform::scale(kPopGrowScale, kPopGrowScale));
                panel->setAlpha(1);
            }
        },
        [weak](bool) {
            animate(
                kPopShrinkSeconds,
                [weak] {
                    if (auto panel = weak.lock()) {
                        panel->setTransform(kit::Transform::scale(kPopShrinkScale, kPopShrinkScale));
                    }
                },
                [weak](bool) {
                    animate(kPopSettleSeconds, [weak] {
                        if (auto panel = weak.lock()) {
                            panel->setTransform(kit::Transform::identity());
                        }
                    });
                });
        });
}

void TMAlertView::onClickedCheck()
{
    // Only a panel with a box has a choice to store.
    if (!checkImage_) {
        return;
    }
    // The new state is written to the box image and to user defaults (1 or 0 under
    // kCheckedSettingKey) before isChecked_ takes it.
    const bool checked = !isChecked_;
    checkImage_->setBackgroundImage(checked ? isCheckImage_ : noCheckImage_, kit::ControlState::Normal);
    kit::UserDefaults::standardUserDefaults().setInteger(checked ? 1 : 0, kCheckedSettingKey);
    isChecked_ = checked;
}

void TMAlertView::onClickedOk()
{
    // The delegate is held weakly; if it is gone the panel still closes.
    if (const auto delegate = delegate_.lock()) {
        delegate->onClickedTMAlerViewButton();
    }
    close();
}

void TMAlertView::onClickedCodeBtn(kit::Control& button)
{
    // Only the save button tells the delegate; cancel just closes.
    if (button.tag() == kSaveButtonTag) {
        if (const auto delegate = delegate_.lock()) {
            delegate->onClickedSaveCodeImage();
        }
    }
    close();
}

void TMAlertView::close()
{
    // The backdrop is removed from the host as well, since it is the host's subview rather than
    // the panel's.
    if (backImageView_) {
        backImageView_->removeFromSuperview();
        backImageView_.reset();
    }
    removeFromSuperview();
}

// A plain coloured view used as a hairline.
std::shared_ptr<kit::View> TMAlertView::loadSeprateLineWithFrame(const kit::Rect& frame)
{
    auto line = kit::View::create(frame);
    line->setBackgroundColor(kSeparatorColor);
    return line;
}

// A multi-line, word-wrapping label in the tip text colour on a clear background; the caller adds
// it and sets its alignment.
std::shared_ptr<kit::Label> TMAlertView::loadLabelWithFrame(const kit::Rect& frame, const std::string& text,
                                                            const kit::Font& font)
{
    auto label = kit::Label::create(frame);
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setLineBreakMode(kit::LineBreakMode::WordWrap);
    label->setTextColor(kTipTextColor);
    label->setBackgroundColor(kit::Color::clear());
    return label;
}

std::shared_ptr<kit::ImageView> TMAlertView::loadImageViewWithFrame(const kit::Rect& frame,
                                                                    std::shared_ptr<const kit::Image> image,
                                                                    const std::string& imageUrl)
{
    // A given image is used as is; otherwise the view loads the image at imageUrl through the
    // web-image cache, showing the avatar placeholder meanwhile.
    auto view = kit::ImageView::create(frame);
    if (image) {
        view->setImage(std::move(image));
        return view;
    }
    SDWebCacheCategory::setImageWithURL(*view, imageUrl, SDWebCacheCategory::RefreshCache::No,
                                        SDWebCacheCategory::NeedSetViewContentMode::No,
                                        SDWebCacheCategory::NeedBgColor::No, namedImage(kAvatarPlaceholderImage));
    return view;
}

// Sets only title, font and colours; callers add the target, tag and clipping.
std::shared_ptr<kit::Button> TMAlertView::loadBtnWithFrame(const kit::Rect& frame, const std::string& title)
{
    auto button = kit::Button::create(frame);
    button->setTitle(title, kit::ControlState::Normal);
    button->titleLabel()->setFont(kit::Font::systemFont(kButtonFontSize));
    button->setTitleColor(kCodeButtonTitleColor, kit::ControlState::Normal);
    button->setTitleColor(kHighlightedTitleColor, kit::ControlState::Highlighted);
    return button;
}
