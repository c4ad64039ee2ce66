/*
 * Runs the profile screen, where the user changes the avatar and, while the nickname is empty,
 * sets it. viewDidLoad() builds the head bar, and loadContentView() lays out a scroll view holding
 * the framed avatar and its change button. Under the avatar comes either the nickname field with
 * its claim button or the name label, followed by the tip panel. A claim passes NicknameRules
 * before sendNick(); a picked picture is scaled and sent by sendSaveInforRequest(), whose answers
 * pass through avatarAnswered() and avatarReplied(). Replies write stored settings even after the
 * screen is removed, but their toasts and navigation happen only while requests_ is open.
 */
#include "MyAccount/InforViewController.h"

#include "Base/MyUserDefault.h"
#include "Device/PhotoLibrary.h"
#include "Graphics/Font.h"
#include "MyAccount/AvatarPicture.h"
#include "MyAccount/NicknameRules.h"
#include "MyAccount/User.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/MScrollVIew.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/SignedInAvatar.h"
#include "Presentation/StatusBar.h"
#include "Presentation/UniversalTip.h"
#include "UI/Button.h"
#include "UI/GestureRecognizer.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TapGestureRecognizer.h"
#include "UI/TextField.h"
#include "Wire/MyCenterUI.h"

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
constexpr kit::Color kGreyText = kit::Color::rgb(137, 142, 145);
constexpr kit::Color kClaimColor = kit::Color::rgb(112, 166, 35);
constexpr kit::Color kClaimTouchedColor = kit::Color::rgb(160, 210, 90);
constexpr kit::Color kTipBackground = kit::Color::rgb(254, 250, 230);
constexpr double kModernExtraHeight = 20;
constexpr double kContentOverhang = 1;

// The avatar sits inset 10 points inside this 85-point frame image: 117 + 10 = 127, and 85 - 2 ×
// 10 = 65.
constexpr kit::Rect kFrameFrame{117, 10, 85, 85};
constexpr kit::Rect kAvatarFrame{127, 20, 65, 65};
constexpr double kLeft = 7;
constexpr double kWidth = 306;
constexpr double kFieldGap = 27;
constexpr double kFieldHeight = 15;
constexpr double kLabelGap = 8;
constexpr double kRuleGap = 15;
constexpr double kRuleWidth = 313;
constexpr double kRuleHeight = 0.5;
constexpr double kButtonGap = 10;
constexpr double kButtonHeight = 40;
constexpr double kTipGap = 10;
constexpr double kTipHeight = 51;
constexpr double kTextFontSize = 14;
constexpr double kTipFontSize = 11;
constexpr const char* kTipFormatStart = "首次修改昵称和头像可获得";
constexpr const char* kTipFormatEnd = "金豆奖励，昵称只可修改一次。";

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

void toast(const std::string& text, const char* icon)
{
    StatusBar::showTipMessageWithStatus(text, namedImage(icon), StatusBar::TipPosition::Bottom);
}

// With 0 beans the plain toast shows; 20 beans adds "+20" beside the bean icon.
void toastWithBeans(const std::string& text, const char* icon, int beans)
{
    if (beans == 0) {
        toast(text, icon);
        return;
    }
    StatusBar::showTipMessageWithStatus(text, namedImage(icon), std::string("+").append(std::to_string(beans)),
                                        namedImage("tipBean.png"), StatusBar::TipPosition::Bottom);
}

}

std::shared_ptr<InforViewController> InforViewController::create()
{
    return std::make_shared<InforViewController>();
}

std::shared_ptr<InforViewController> InforViewController::self()
{
    return std::static_pointer_cast<InforViewController>(shared_from_this());
}

void InforViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    // A screen opened without a user gets an empty one, so the reads of user_ below never meet
    // null.
    if (!user_)
        user_ = std::make_shared<User>();
    headBar_ = HeadToolBar::create(kTitle, "返回", namedImage("back.png"), namedImage("back_sel.png"), kit::Value(),
                                   kTopBarColor);
    if (const auto& back = headBar_->leftBtn()) {
        back->addTarget(self(), "goBackClicked", &InforViewController::goBackClicked,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
    loadContentView();
}

void InforViewController::loadContentView()
{
    const double top = headBar_->frame().maxY();
    double height = ScreenMetrics::screenHeight() - top;
    if (ScreenMetrics::isModernSystem())
        height += kModernExtraHeight;
    ms_ = MScrollVIew::create({0, top, ScreenMetrics::screenWidth(), height}, 1, nullptr);
    // The content is one point taller than the scroll view, so it can always be dragged and
    // bounce.
    ms_->setContentSize({ScreenMetrics::screenWidth(), height + kContentOverhang});
    ms_->setBounces(true);
    view()->addSubview(ms_);

    auto tap = kit::TapGestureRecognizer::create();
    // Taps still reach the field and the buttons while they also close the keyboard.
    tap->setCancelsTouchesInView(false);
    std::weak_ptr<InforViewController> weak = self();
    // The recognizer is attached to ms_, which the screen owns, so the screen is captured weakly
    // to avoid a cycle.
    tap->addTarget(self(), [weak](kit::GestureRecognizer&) {
        if (const auto screen = weak.lock())
            screen->closeKeyboard();
    });
    kit::GestureRecognizer::addToView(tap, ms_);

    loadAvatar();
    // Only a name that is present but empty brings up the field; a missing name falls through to
    // the label, which shows "".
    if (user_->userName() && user_->userName()->empty()) {
        loadNicknameField(kFrameFrame.maxY());
        return;
    }
    nameLabel_ = loadLabelWithFrame({kLeft, kFrameFrame.maxY() + kLabelGap, kWidth, kFieldHeight},
                                    user_->userName().value_or(""));
    // The tip panel goes under whichever view was placed last, the label here or the claim button
    // in loadNicknameField().
    setTipsContextPositon(*nameLabel_);
}

void InforViewController::loadAvatar()
{
    auto frame = kit::ImageView::create(kFrameFrame);
    frame->setImage(namedImage("imagekuang.png"));
    ms_->addSubview(frame);

    headImage_ = kit::ImageView::create(kAvatarFrame);
    // The picture is square, its frame round: the picture is cut to the
    // circle so its corners do not stick out of the frame.
    headImage_->setCornerRadius(kAvatarFrame.width() / 2);
    headImage_->setClipsToBounds(true);
    // No content mode of the loader's own: a picture chosen later fills the
    // avatar's frame whatever its size.
    SignedInAvatar::showIn(*headImage_,
                           {.placeholder = namedImage("touxiang.png"), .address = user_->userIcon().value_or("")});
    ms_->addSubview(headImage_);

    // The button covers the whole frame image and is added after the avatar, so it lies on top and
    // takes the taps.
    changeImageButton_ = kit::Button::create(kFrameFrame);
    changeImageButton_->addTarget(self(), "onClickedChangeImage", &InforViewController::onClickedChangeImage,
                                  kit::ControlEvents::TouchUpInside);
    ms_->addSubview(changeImageButton_);
}

void InforViewController::loadNicknameField(double top)
{
    // The field's top is the frame's bottom plus 27: 95 + 27 = 122.
    textFiled_ = kit::TextField::create({kLeft, top + kFieldGap, kWidth, kFieldHeight});
    textFiled_->setFont(kit::Font::systemFont(kTextFontSize));
    textFiled_->setTextColor(kGreyText);
    textFiled_->setPlaceholder(kPlaceholder);
    ms_->addSubview(textFiled_);

    auto rule = kit::View::create({kLeft, textFiled_->frame().maxY() + kRuleGap, kRuleWidth, kRuleHeight});
    rule->setBackgroundColor(kGreyText);
    ms_->addSubview(rule);

    // Measured from the rule's top, not its bottom. With the field at 122..137 and the rule at
    // 152, the button starts at 162.
    claimButton_ = loadButtonWithFrame({kLeft, rule->frame().minY() + kButtonGap, kWidth, kButtonHeight});
    setTipsContextPositon(*claimButton_);
}

std::shared_ptr<kit::Label> InforViewController::loadLabelWithFrame(const kit::Rect& frame, const std::string& text)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setFont(kit::Font::systemFont(kTextFontSize));
    label->setTextColor(kGreyText);
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setText(text);
    ms_->addSubview(label);
    return label;
}

std::shared_ptr<kit::Button> InforViewController::loadButtonWithFrame(const kit::Rect& frame)
{
    auto button = kit::Button::create(frame);
    button->setTitle(kClaimTitle, kit::ControlState::Normal);
    button->setBackgroundImage(ColorChangeTo::createImageWithColor(kClaimColor), kit::ControlState::Normal);
    button->setBackgroundImage(ColorChangeTo::createImageWithColor(kClaimTouchedColor),
                               kit::ControlState::Highlighted);
    button->addTarget(self(), "getJDRewardClick", &InforViewController::getJDRewardClick,
                      kit::ControlEvents::TouchUpInside);
    ms_->addSubview(button);
    return button;
}

void InforViewController::setTipsContextPositon(const kit::View& above)
{
    // A giftGold of 50 puts "50" between the two fixed halves of the tip.
    const std::string tip = kTipFormatStart + std::to_string(user_->giftGold()) + kTipFormatEnd;
    auto panel = UniversalTip::create({kLeft, above.frame().maxY() + kTipGap, kWidth, kTipHeight}, {tip},
                                      kTipBackground, kit::Font::systemFont(kTipFontSize), namedImage("tips_3.png"),
                                      kTipTitle, kTopBarColor);
    ms_->addSubview(panel);
}

// --- The nickname ----------------------------------------------------------------------

bool InforViewController::avatarCountsAsSet() const
{
    // A picture stored as data counts as set even when the user has no icon address, as it does
    // after a successful upload.
    if (settings().getUserPic().isData())
        return true;
    const auto& icon = user_->userIcon();
    return icon && !icon->empty();
}

void InforViewController::getJDRewardClick(kit::Control&)
{
    // Without a field (the name was already set) the typed name is empty.
    const std::string typed = textFiled_ ? textFiled_->text() : std::string();
    const auto avatar = avatarCountsAsSet() ? NicknameRules::Avatar::Set : NicknameRules::Avatar::NotSet;
    // Any message from claimToast stops the claim here, and nothing is sent.
    if (const auto ask = NicknameRules::claimToast(avatar, typed)) {
        toast(*ask, "laba.png");
        return;
    }
    checkName(typed);
}

void InforViewController::checkName(const std::string& nickname)
{
    const auto verdict = NicknameRules::checkName(nickname);
    if (const auto broken = NicknameRules::toastFor(verdict)) {
        // A bad character gets the refusal icon; every other broken rule gets the speaker icon.
        toast(*broken, verdict == NicknameRules::Verdict::BadCharacter ? "icon_no.png" : "laba.png");
        return;
    }
    sendNick(nickname);
}

void InforViewController::sendNick(const std::string& nickname)
{
    const auto me = self();
    const ServiceRequest request =
        nick_.request(kit::Value(nickname), [&nickname] { return MyCenterUI::setNick(nickname); });
    request.sendReadInBackground(
        [](const ServiceReply& reply) { return MyCenterUI::readSetNick(reply); },
        [me, nickname, token = nick_.token()](const MyCenterUI::NickReply& reply) {
            using Outcome = MyCenterUI::NickReply::Outcome;
            // An unreadable reply leaves nick_ unanswered for this token; any other outcome marks
            // it answered.
            if (reply.outcome != Outcome::Unreadable)
                me->nick_.answered(token);
            // The nickname is stored on success even if the screen is already gone.
            if (reply.outcome == Outcome::Set)
                settings().setUserNickname(kit::Value(nickname));
            // After the screen is removed, a reply shows no toast and pops nothing.
            if (!me->requests_.isOpen())
                return;
            if (reply.outcome == Outcome::Set) {
                toastWithBeans(kNameSet, "laba.png", reply.beans);
                if (const auto navigation = me->navigationController())
                    navigation->popViewControllerAnimated(true);
            } else if (reply.outcome == Outcome::Refused) {
                // A refusal that refusalToast has no text for shows nothing.
                if (const auto refusal = NicknameRules::refusalToast(reply.code, reply.state))
                    toast(*refusal, "laba.png");
            }
        },
        [](const kit::Error&) {});
}

// --- The avatar ------------------------------------------------------------------------

void InforViewController::onClickedChangeImage(kit::Control&)
{
    closeKeyboard();
    // The sheet is built on the first tap and reused afterwards.
    if (!photoSheet_)
        photoSheet_ =
            PhotoSourceSheet::of(self(), PhotoSourceSheet::Cropping::Square, &InforViewController::takePickedAvatar);
    photoSheet_->show();
}

void InforViewController::takePickedAvatar(const kit::PickedMedia& media)
{
    // The cropped picture is preferred over the original; with neither, scaled() returns null and
    // nothing happens.
    const auto picture = AvatarPicture::scaled(media.editedImage ? media.editedImage : media.originalImage);
    if (!picture)
        return;
    // Camera shots are also saved to the photo album, and the outcome of that save is ignored.
    if (media.sourceType == kit::ImagePickerSourceType::Camera) {
        kit::PhotoLibrary::shared().writeImageToSavedPhotosAlbum(picture, kit::Value::dictionary(),
                                                                 [](const std::string&, const auto&) {});
    }
    sendSaveInforRequest(picture);
}

void InforViewController::sendSaveInforRequest(std::shared_ptr<const kit::Image> picture)
{
    // A second picture while the first is still going up is dropped: which
    // of two uploads the service kept last could not be told from the replies.
    if (isUploading_)
        return;
    // Every path clears this flag again: avatarReplied() on success, failure, a transport error or
    // no connection, and avatarAnswered() when the outcome is unknown.
    isUploading_ = true;
    const auto me = self();
    const kit::Bytes jpeg = AvatarPicture::jpeg(*picture);
    const ServiceRequest request =
        avatar_.request(kit::Value(jpeg), [&jpeg] { return MyCenterUI::changePic(jpeg); });
    const auto connection = request.sendReadInBackground(
        [](const ServiceReply& reply) { return MyCenterUI::readChangePic(reply); },
        [me, picture, token = avatar_.token()](const ActionAnswer<int>& answer) {
            // The outcome is recorded against this request's token before the screen reacts to it.
            me->avatar_.heard(token, answer.outcome);
            me->avatarAnswered(picture, answer);
        },
        [me, picture](const kit::Error&) { me->avatarReplied(picture, std::nullopt); });
    // No connection counts as a failed upload at once.
    if (!connection)
        avatarReplied(picture, std::nullopt);
}

void InforViewController::avatarAnswered(const std::shared_ptr<const kit::Image>& picture,
                                         const ActionAnswer<int>& answer)
{
    // A known answer passes answer.result on as beans; an empty result reaches avatarReplied() as
    // a failure.
    if (!answer.isUnknown()) {
        avatarReplied(picture, answer.result);
        return;
    }
    // The avatar may have been changed: nothing is kept, and the same
    // picture sent again is the same change.
    isUploading_ = false;
    if (requests_.isOpen())
        ActionNotice::tellUnknown();
}

void InforViewController::avatarReplied(const std::shared_ptr<const kit::Image>& picture, std::optional<int> beans)
{
    isUploading_ = false;
    // The picture is stored as PNG only on success, which also makes avatarCountsAsSet() true from
    // then on.
    if (beans)
        settings().setUserPic(kit::Value(picture->pngData()));
    if (!requests_.isOpen())
        return;
    if (!beans) {
        toast(kAvatarFailed, "icon_no.png");
        return;
    }
    SignedInAvatar::showChosenPictureIn(*headImage_);
    toastWithBeans(kAvatarChanged, "icon_yes.png", *beans);
}

void InforViewController::willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent)
{
    // Removal ends requests_, so later replies skip their toasts and navigation.
    if (!parent)
        requests_.end();
}

void InforViewController::goBackClicked(kit::Control&)
{
    if (const auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void InforViewController::closeKeyboard()
{
    // The field exists only while the nickname can still be set.
    if (textFiled_)
        textFiled_->resignFirstResponder();
}
