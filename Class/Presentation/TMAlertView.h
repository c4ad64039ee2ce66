#pragma once

#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Presentation/TMAlertViewDelegate.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/View.h"
#include "UI/ViewController.h"

#include <functional>
#include <memory>
#include <string>

// The application's own modal panel, shown over a dimmed screen with a short
// pop-in. It comes in two forms:
//
// - the tip panel: a light bulb and a bold red title over a dashed line, up
//   to four tip lines, an optional check box with its caption (the
//   offer-wall notice's "不再提示") and one full-width button;
// - the QR panel: a title over a dashed line, a QR code with the user's
//   picture in its middle, a short introduction, and cancel (tag 0) and save
//   (tag 1) buttons side by side.
//
// A caller builds a panel, sets its delegate, calls show() or showCodeView()
// and may drop its reference: the view it is shown on (that of the top-most
// presented controller) keeps the panel until one of its buttons closes it.
// The delegate hears of a button before the panel leaves. Until then a black
// backdrop at alpha 0.3 lies under the panel and over everything else, so
// that nothing behind it can be touched.
//
// The check box exists only when the panel is given both of its pictures.
// Each tap on the box or its caption stores 1 (ticked) or 0 under
// "JFQIsCheck" in the platform's settings store at once, so the choice
// stays however the panel is closed. A panel without box pictures (the
// disclaimers) has neither the box nor the caption's tap area, and never
// writes the setting.
//
// The delegate is held weakly, like every delegate: the screen that shows a
// panel outlives it. Main thread only.
class TMAlertView : public kit::View {
public:
    static constexpr double kPanelWidth = 271;
    // The tip panel's view is square; its card fills the top 191 points and
    // is what show() centres vertically.
    static constexpr double kTipPanelHeight = 271;
    static constexpr double kTipCardHeight = 191;
    static constexpr double kCodePanelHeight = 300;
    static constexpr double kCardCornerRadius = 5;
    static constexpr double kBackdropAlpha = 0.3;

    // The pop-in: from almost nothing, grow past the full size, shrink below
    // it, then settle.
    static constexpr double kPopStartScale = 0.01;
    static constexpr double kPopGrowSeconds = 0.17;
    static constexpr double kPopGrowScale = 1.1;
    static constexpr double kPopShrinkSeconds = 0.12;
    static constexpr double kPopShrinkScale = 0.9;
    static constexpr double kPopSettleSeconds = 0.1;

    // The setting the check box writes, 1 for ticked and 0 for empty.
    static constexpr const char* kCheckedSettingKey = "JFQIsCheck";

    static constexpr kit::Color kTipTextColor = kit::Color::rgb(239, 86, 104);
    static constexpr kit::Color kCaptionColor = kit::Color::rgb(160, 160, 160);
    static constexpr kit::Color kSeparatorColor = kit::Color::rgb(168, 168, 168);
    static constexpr kit::Color kOkTitleColor = kit::Color::rgb(111, 164, 47);
    static constexpr kit::Color kCodeButtonTitleColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kHighlightedTitleColor = kit::Color::rgb(150, 200, 80);

    static constexpr int kCancelButtonTag = 0;
    static constexpr int kSaveButtonTag = 1;

    // A plain view with no content.
    static std::shared_ptr<TMAlertView> create(const kit::Rect& frame = {});

    // The tip panel. Empty tips and an empty caption show nothing. The box
    // is made when both box pictures are given. The background picture is
    // ignored: the panel draws its own white card. `jifenName` is kept as
    // jfqCheckMark() for the caller.
    static std::shared_ptr<TMAlertView> create(const std::string& title, const std::string& oneTip,
                                               const std::string& twoTip, const std::string& threeTip,
                                               const std::string& fourTip, const std::string& tipContent,
                                               std::shared_ptr<const kit::Image> tipImage,
                                               std::shared_ptr<const kit::Image> tipHighlightImage,
                                               const std::string& okContent,
                                               const std::shared_ptr<const kit::Image>& bgImage,
                                               const std::string& jifenName);

    // The QR panel. `userPic` is the user's picture as PNG or JPEG bytes;
    // when it is empty or not a picture, the picture at the own avatar's
    // stored address (OwnAvatar::storedAddress()) is loaded instead. The
    // buttons are made only when both titles are non-empty; without them the
    // panel cannot be closed by a tap.
    static std::shared_ptr<TMAlertView> create(const std::string& title, const kit::Bytes& userPic,
                                               std::shared_ptr<const kit::Image> produceImg,
                                               const std::string& introduce, const std::string& okBtnTitle,
                                               const std::string& cancleTitle);

    TMAlertView(Token token, const kit::Rect& frame);

    // Lays the title, the light bulb and the tip lines out again for tips
    // of several lines: each line as high as its text, 5 points below the
    // one before. The card does not grow.
    void remakeContent();
    // Wraps the tip lines inside the card, for a tip panel whose title and
    // bulb stay where they were built (the offer-wall notice): each tip 259
    // points wide from x 10 and as high as its wrapped text (at least as
    // built). Tips of one line start 20 points apart, as built; each line a
    // tip wraps onto moves what lies below it (the later tips, the caption,
    // the box, the separator and the button) down by one line's height, and
    // the card, and the panel when the card outgrows it, grow by as much.
    void wrapTipsInCard();

    // Shows the tip panel, its card centred on the presenting view.
    void show();
    // Shows the QR panel, centred on the presenting view.
    void showCodeView();

    // The controller panels are shown over: the key window's root view
    // controller, or the controller it presents, and so on to the top-most
    // presented one. nullptr when the key window has no controller.
    static std::shared_ptr<kit::ViewController> appRootViewController();

    // On arriving in a view: puts up the backdrop and starts the pop-in.
    void willMoveToSuperview(const std::shared_ptr<kit::View>& newSuperview) override;

    // The actions of the box (and its caption), the tip panel's button and
    // the QR panel's buttons.
    void onClickedCheck();
    void onClickedOk();
    void onClickedCodeBtn(kit::Control& button);

    // The pieces panels are made of.
    static std::shared_ptr<kit::View> loadSeprateLineWithFrame(const kit::Rect& frame);
    static std::shared_ptr<kit::Label> loadLabelWithFrame(const kit::Rect& frame, const std::string& text,
                                                          const kit::Font& font);
    // The picture when there is one, else the picture at `imageUrl` through
    // the remote image loader, over the placeholder "touxiang2.png".
    static std::shared_ptr<kit::ImageView> loadImageViewWithFrame(const kit::Rect& frame,
                                                                  std::shared_ptr<const kit::Image> image,
                                                                  const std::string& imageUrl);
    static std::shared_ptr<kit::Button> loadBtnWithFrame(const kit::Rect& frame, const std::string& title);

    bool isChecked() const { return isChecked_; }
    void setIsChecked(bool checked) { isChecked_ = checked; }
    const std::string& jfqCheckMark() const { return jfqCheckMark_; }
    void setJfqCheckMark(std::string mark) { jfqCheckMark_ = std::move(mark); }
    std::shared_ptr<TMAlertViewDelegate> tmAlertDelegate() const { return delegate_.lock(); }
    void setTMAlertDelegate(std::weak_ptr<TMAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The pieces; nullptr where the panel's form has none.
    const std::shared_ptr<kit::ImageView>& dengpao() const { return dengpao_; }
    const std::shared_ptr<kit::Label>& alertViewTitle() const { return alertViewTitle_; }
    const std::shared_ptr<kit::ImageView>& alertViewTitleImage() const { return alertViewTitleImage_; }
    const std::shared_ptr<kit::Label>& oneContent() const { return oneContent_; }
    const std::shared_ptr<kit::Label>& twoContent() const { return twoContent_; }
    const std::shared_ptr<kit::Label>& threeContent() const { return threeContent_; }
    const std::shared_ptr<kit::Label>& fourContent() const { return fourContent_; }
    const std::shared_ptr<kit::Label>& tipContent() const { return tipContent_; }
    const std::shared_ptr<kit::Button>& checkImage() const { return checkImage_; }
    const std::shared_ptr<kit::Button>& okContent() const { return okContent_; }
    const std::shared_ptr<const kit::Image>& isCheckImage() const { return isCheckImage_; }
    const std::shared_ptr<const kit::Image>& noCheckImage() const { return noCheckImage_; }
    const std::shared_ptr<kit::ImageView>& bgImage() const { return bgImage_; }
    const std::shared_ptr<kit::View>& backImageView() const { return backImageView_; }
    const std::shared_ptr<kit::Button>& tipButton() const { return tipButton_; }
    const std::shared_ptr<const kit::Image>& codeImg() const { return codeImg_; }
    const std::shared_ptr<kit::ImageView>& codeImgView() const { return codeImgView_; }
    // The cancel (tag 0) and save (tag 1) buttons of the QR panel.
    const std::shared_ptr<kit::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<kit::Button>& saveButton() const { return saveButton_; }

private:
    std::shared_ptr<TMAlertView> self();
    void buildTipPanel(const std::string& title, const std::string (&tips)[4], const std::string& caption,
                       const std::string& okTitle);
    void buildCodePanel(const std::string& title, const kit::Bytes& userPic, const std::string& introduce,
                        const std::string& okTitle, const std::string& cancelTitle);
    // The panel's clipping and margins, and its white card.
    void startPanel(double cardHeight);
    void addCheckBox(const kit::Rect& captionFrame);
    void addCodeButtons(const std::string& okTitle, const std::string& cancelTitle);
    std::shared_ptr<kit::Label> addTipLine(const std::string& text, double y);
    // Puts the pieces under the tips and the card's bottom `grown` points
    // lower than they were built.
    void lowerPiecesUnderTheTips(double grown);
    // The top-most controller's view, or the key window itself when it has
    // no controller.
    static std::shared_ptr<kit::View> presentingView();
    void presentCentred(double cardHeight);
    void popIn();
    void close();

    std::shared_ptr<kit::View> card_;
    std::shared_ptr<kit::View> tipSeparator_;
    std::shared_ptr<kit::ImageView> dengpao_;
    std::shared_ptr<kit::Label> alertViewTitle_;
    std::shared_ptr<kit::ImageView> alertViewTitleImage_;
    std::shared_ptr<kit::Label> oneContent_;
    std::shared_ptr<kit::Label> twoContent_;
    std::shared_ptr<kit::Label> threeContent_;
    std::shared_ptr<kit::Label> fourContent_;
    std::shared_ptr<kit::Label> tipContent_;
    std::shared_ptr<kit::Button> checkImage_;
    std::shared_ptr<kit::Button> okContent_;
    std::shared_ptr<const kit::Image> isCheckImage_;
    std::shared_ptr<const kit::Image> noCheckImage_;
    std::shared_ptr<kit::ImageView> bgImage_;
    std::shared_ptr<kit::View> backImageView_;
    std::shared_ptr<kit::Button> tipButton_;
    bool isChecked_ = false;
    std::string jfqCheckMark_;
    std::shared_ptr<const kit::Image> codeImg_;
    std::shared_ptr<kit::ImageView> codeImgView_;
    std::shared_ptr<kit::Button> cancelButton_;
    std::shared_ptr<kit::Button> saveButton_;
    std::weak_ptr<TMAlertViewDelegate> delegate_;
};
