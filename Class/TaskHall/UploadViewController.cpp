/*
 * Builds and runs the screenshot upload screen. viewDidLoad makes the top bar, then
 * loadContentView stacks the task text, the optional row buttons, the tip panel, one or two
 * picture slots and the upload button down a scroll view; each layout helper returns the y where
 * the next part starts. A slot tap stores the slot's tag in phoneIndex_ and presents the picker,
 * whose getImageFromLocation callback fills that slot's entries in getImages_ and dataArray_ and
 * sets firstImage_ or secImage_. upLoadImgBtn checks those flags and the picture sizes,
 * creatUploadImgRequest sends through upload_, and finishUpload either closes the screen or
 * reports the failure, while uploading_ and loading_ span the time from send to answer.
 */
#include "TaskHall/UploadViewController.h"

#include "Device/Device.h"
#include "Foundation/Dispatch.h"
#include "LB_Utilities/CompressImage.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/LoadingView.h"
#include "Presentation/MarvikButton.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "TaskHall/PhotoViewController.h"
#include "TaskHall/ShowImgView.h"
#include "UI/Application.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "Wire/QuenmoorUI.h"

#include <limits>

namespace {

constexpr double kRowButtonTitleSize = 14;
constexpr double kTaskTextSize = 14;
constexpr double kTipFontSize = 11;
constexpr double kUploadTitleSize = 16;

// Loads an asset at the main screen's scale.
std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

kit::Size screenSize()
{
    return {ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight()};
}

// Screen size in pixels, which pictures are compared against; e.g. 320×568 points at scale 2 gives
// 640×1136.
kit::Size screenPixels()
{
    const double scale = kit::Screen::main().scale();
    return {screenSize().width * scale, screenSize().height * scale};
}

// Compares the model name exactly; any other model is treated as a phone.
bool isTablet()
{
    return kit::Device::current().model() == "iPad";
}

// True when either side divided by the other equals 0.75 in float, so portrait and landscape both
// pass; e.g. 1536×2048 gives 1536/2048 = 0.75.
bool isTabletRatio(kit::Size size)
{
    const auto width = static_cast<float>(size.width);
    const auto height = static_cast<float>(size.height);
    return height / width == UploadViewController::kTabletRatio ||
           width / height == UploadViewController::kTabletRatio;
}

}

std::shared_ptr<UploadViewController> UploadViewController::create()
{
    return std::make_shared<UploadViewController>();
}

// Relies on shared_from_this, so it works only once the screen is held by a shared_ptr, as
// create() makes it; every target and delegate is wired through it.
std::shared_ptr<UploadViewController> UploadViewController::self()
{
    return std::static_pointer_cast<UploadViewController>(shared_from_this());
}

void UploadViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    headBar_ = HeadToolBar::create(kTitle, "返回", namedImage("back.png"), namedImage("back_sel.png"), "", nullptr,
                                   nullptr, kOrange);
    // The back action is wired only when the bar actually made a left button.
    if (const auto& back = headBar_->leftBtn()) {
        back->addTarget(self(), "onClickedGoBackBtn", &UploadViewController::onClickedGoBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
    // loadContentView reads the bar's bottom edge, so the bar must exist first.
    loadContentView();
}

void UploadViewController::loadContentView()
{
    const kit::Size screen = screenSize();
    const double barBottom = headBar_->frame().maxY();
    ms_ = MScrollVIew::create(kit::Rect{0, barBottom, screen.width, screen.height - barBottom}, 1, nullptr);
    ms_->setBackgroundColor(kit::Color::white());
    ms_->setBounces(true);
    // The content is made taller than the frame so the view can always scroll: on a 480-point-high
    // screen it is 45 points taller, on 568 or more only 1.
    const double extra = screen.height < kTallScreenHeight ? kExtraContentHeightOnShortScreen : kExtraContentHeight;
    ms_->setContentSize({screen.width, ms_->frame().height() + extra});
    view()->addSubview(ms_);

    // Starts with no picked pictures; layOutSlots rebuilds btnArray_ below.
    phoneIndex_ = 0;
    btnArray_.clear();
    getImages_ = {};
    dataArray_ = {};

    const double textWidth = screen.width - 2 * kMarginPoints;
    missionLabel_ = MarvikLabel::create(kit::Rect{kMarginPoints, kGapPoints, textWidth, 0},
                                        taskPhoto_ ? taskPhoto_->taskPhoto_missionDes() : "",
                                        kit::Font::systemFont(kTaskTextSize), kTextColor, kit::TextAlignment::Left, -1);
    kit::Rect textFrame = missionLabel_->frame();
    // Measured with unbounded height so the whole task text shows; the label's new bottom decides
    // where the button row starts.
    textFrame.size.height =
        missionLabel_->sizeThatFits({textWidth, std::numeric_limits<double>::max()}).height;
    missionLabel_->setFrame(textFrame);
    ms_->addSubview(missionLabel_);

    // Each layout step returns the y for the next part, keeping the parts 10 points apart.
    const double tipTop = layOutButtonRow(textFrame.maxY() + kGapPoints);

    std::vector<std::string> tips;
    // The tip is shown only when the task's tip value is text; otherwise the panel gets an empty
    // list.
    if (taskPhoto_ && taskPhoto_->taskPhoto_tipString().isText()) {
        tips.push_back(taskPhoto_->taskPhoto_tipString().stringValue());
    }
    tipView_ = UniversalTip::create(kit::Rect{kMarginPoints, tipTop, textWidth, 0}, tips, kTipBackground,
                                    kit::Font::systemFont(kTipFontSize), namedImage("tips_3.png"), kTipTitle,
                                    kOrange);
    ms_->addSubview(tipView_);

    const double slotsBottom = layOutSlots(tipView_->frame().maxY() + kGapPoints);

    // The upload button goes one gap below the slots, because layOutSlots returns their bottom
    // without a gap.
    uploadButton_ = MarvikButton::create(kit::Rect{kMarginPoints, slotsBottom + kGapPoints, textWidth,
                                                   kUploadButtonHeight},
                                         std::string(kTitle), kit::Color::white(),
                                         kit::Font::systemFont(kUploadTitleSize), nullptr,
                                         ColorChangeTo::createImageWithColor(kUploadGreen));
    uploadButton_->addTarget(self(), "upLoadImgBtn", &UploadViewController::upLoadImgBtn,
                             kit::ControlEvents::TouchUpInside);
    ms_->addSubview(uploadButton_);
}

double UploadViewController::layOutButtonRow(double top)
{
    // Returns top unchanged when there is no task or no button, so the tip panel follows the text
    // directly.
    rowButtons_.clear();
    if (!taskPhoto_) {
        return top;
    }
    if (taskPhoto_->taskPhoto_imageAry().size() > 0) {
        rowButtons_.push_back(loadShowImgBtnWithFrame(kit::Rect{{}, kRowButtonSize}, kSamplesTitle,
                                                      namedImage("icon_appStore"),
                                                      static_cast<int>(RowButtonTag::Samples)));
    }
    if (taskPhoto_->taskPhoto_isPl() == 1) {
        rowButtons_.push_back(loadShowImgBtnWithFrame(kit::Rect{{}, kRowButtonSize}, kReviewTitle,
                                                      namedImage("icon_showImg"),
                                                      static_cast<int>(RowButtonTag::Review)));
    }
    if (rowButtons_.empty()) {
        return top;
    }
    const double width = screenSize().width;
    // One button is centred (e.g. (320−151)/2 = 84.5 on a 320-point screen); two sit at x 7 and
    // 160.
    const std::vector<double> lefts = rowButtons_.size() == 1
                                          ? std::vector<double>{(width - kRowButtonSize.width) / 2}
                                          : std::vector<double>{kMarginPoints, kSecondRowButtonX};
    for (std::size_t index = 0; index < rowButtons_.size(); ++index) {
        rowButtons_[index]->setFrame(kit::Rect{{lefts[index], top}, kRowButtonSize});
        ms_->addSubview(rowButtons_[index]);
    }
    return top + kRowButtonSize.height + kGapPoints;
}

double UploadViewController::layOutSlots(double top)
{
    // Two slots only when the task asks for more than one screenshot; without a task there is one.
    const int slots = taskPhoto_ && taskPhoto_->taskPhoto_imgCount() > 1 ? 2 : 1;
    const double width = screenSize().width;
    // One slot is centred (e.g. (320−149)/2 = 85.5); two sit at x 7 and 169.
    const std::vector<double> lefts = slots == 1 ? std::vector<double>{(width - kSlotSize.width) / 2}
                                                 : std::vector<double>{kMarginPoints, kSecondSlotX};
    for (int index = 0; index < slots; ++index) {
        auto slot = MarvikButton::create(kit::Rect{{lefts[static_cast<std::size_t>(index)], top}, kSlotSize},
                                         std::nullopt, std::nullopt, std::nullopt, nullptr, namedImage("showImgDef"));
        // The slot's index becomes its tag, which getImgFromLocation turns into phoneIndex_.
        slot->setTag(index);
        slot->addTarget(self(), "getImgFromLocation:", &UploadViewController::getImgFromLocation,
                        kit::ControlEvents::TouchUpInside);
        ms_->addSubview(slot);
        btnArray_.push_back(std::move(slot));
    }
    return top + kSlotSize.height;
}

std::shared_ptr<kit::Button> UploadViewController::loadShowImgBtnWithFrame(const kit::Rect& frame,
                                                                           const std::string& title,
                                                                           std::shared_ptr<const kit::Image> logoImg,
                                                                           int tag)
{
    // Orange normally and light orange while pressed; the tag chooses what onClickedShowImg does.
    auto button = MarvikButton::create(frame, title, kit::Color::white(), kit::Font::systemFont(kRowButtonTitleSize),
                                       std::move(logoImg), ColorChangeTo::createImageWithColor(kOrange));
    button->setBackgroundImage(ColorChangeTo::createImageWithColor(kLightOrange), kit::ControlState::Highlighted);
    button->setTag(tag);
    button->addTarget(self(), "onClickedShowImg:", &UploadViewController::onClickedShowImg,
                      kit::ControlEvents::TouchUpInside);
    return button;
}

void UploadViewController::onClickedShowImg(kit::Control& sender)
{
    if (sender.tag() == static_cast<int>(RowButtonTag::Samples)) {
        showSamples();
    } else if (sender.tag() == static_cast<int>(RowButtonTag::Review)) {
        // Hands the task's review address to the application to open.
        kit::Application::shared().openURL(taskPhoto_->taskPhoto_commentUrl());
    }
}

// The samples cover the window this screen shows in, above every screen.
void UploadViewController::showSamples()
{
    if (const auto window = view()->window())
        window->addSubview(ShowImgView::initWithImgListArr(taskPhoto_->taskPhoto_imageAry()));
}

void UploadViewController::getImgFromLocation(kit::Control& sender)
{
    // Remembers which slot asked, because the picker's callback does not carry it; the picture
    // lands in that slot.
    phoneIndex_ = sender.tag();
    const auto picker = PhotoViewController::initWithCollectionViewLayout(kit::CollectionViewFlowLayout::create());
    picker->setPvDelegate(self());
    presentViewController(picker, true);
}

void UploadViewController::getImageFromLocation(std::shared_ptr<const kit::Image> image)
{
    // A picture the library could not read leaves the slot as it was.
    if (!image || phoneIndex_ < 0 || phoneIndex_ >= static_cast<int>(btnArray_.size())) {
        return;
    }
    // The index was checked against btnArray_, which never has more than kSlotCount entries, so it
    // also fits both arrays.
    const auto slot = static_cast<std::size_t>(phoneIndex_);
    getImages_[slot] = image;
    dataArray_[slot] = getImageData(image);
    showPreview(image);
    // Slot 1 sets secImage_ and slot 0 sets firstImage_; picking again replaces the picture and
    // leaves the flag set.
    if (phoneIndex_ == 1) {
        secImage_ = true;
    } else {
        firstImage_ = true;
    }
}

void UploadViewController::showPreview(const std::shared_ptr<const kit::Image>& image)
{
    const double height = image->size().height;
    // Tall pictures are cut rather than squeezed: a 1136-high picture on a 320-point screen is cut
    // to 149 × (149/320 × 1136 × 0.5 ≈ 264.5), while one 960 high or less is scaled to 149×224.
    const auto preview =
        height > kCutPreviewMinHeightPixels
            ? CompressImage::imageWithCutImage(
                  image, {kSlotSize.width, kSlotSize.width / screenSize().width * height * 0.5})
            : CompressImage::imageWithOldImage(image, kSlotSize);
    btnArray_[static_cast<std::size_t>(phoneIndex_)]->setBackgroundImage(preview, kit::ControlState::Normal);
}

std::optional<double> UploadViewController::jpegQualityForPNGLength(std::size_t length)
{
    // The bounds are inclusive: a 40,000-byte PNG is sent as it is, 80,000 bytes as JPEG at 0.6,
    // and 200,000 bytes as JPEG at 0.1.
    if (length <= kPlainPNGMaxBytes) {
        return std::nullopt;
    }
    return length <= kFineJPEGMaxPNGBytes ? kFineJPEGQuality : kCoarseJPEGQuality;
}

kit::Bytes UploadViewController::getImageData(const std::shared_ptr<const kit::Image>& image)
{
    if (!image) {
        return {};
    }
    // The PNG is always encoded first, because its length decides the encoding even when JPEG is
    // sent.
    kit::Bytes png = image->pngData();
    const auto quality = jpegQualityForPNGLength(png.size());
    return quality ? image->jpegData(*quality) : png;
}

bool UploadViewController::passesSizeCheck() const
{
    // Reads pictures only after upLoadImgBtn found the needed flags set, so the slots it reads
    // hold images. With two slots an iPad passes any pair, while a phone needs both pictures equal
    // to each other and to the screen in pixels. With one slot an iPad needs a 3:4 picture and a
    // phone the exact screen size, e.g. 640×1136 on a 320×568 screen at scale 2.
    const kit::Size screen = screenPixels();
    if (btnArray_.size() == 2) {
        if (isTablet()) {
            return true;
        }
        const kit::Size first = getImages_[0]->size();
        const kit::Size second = getImages_[1]->size();
        return first == second && second == screen;
    }
    const kit::Size picture = getImages_[0]->size();
    return isTablet() ? isTabletRatio(picture) : picture == screen;
}

void UploadViewController::upLoadImgBtn()
{
    // One upload at a time: a second tap while the first is under way
    // would send the pictures again and report success twice.
    if (uploading_) {
        return;
    }
    const bool twoSlots = btnArray_.size() == 2;
    const bool complete = twoSlots ? firstImage_ && secImage_ : firstImage_;
    if (complete) {
        if (passesSizeCheck()) {
            creatUploadImgRequest();
        } else {
            toast(kSizeMismatch, "laba.png");
        }
    } else if (twoSlots && firstImage_ != secImage_) {
        toast(kSecondMissing, "laba.png");
    } else {
        toast(kNothingPicked, "laba.png");
    }
}

void UploadViewController::creatUploadImgRequest()
{
    // Marked as under way before anything is sent, so further taps do nothing and the slots take
    // no touches until finishUpload.
    uploading_ = true;
    loading_ = LoadingView::showLoadingView().claim();
    setSlotsEnabled(false);

    // An empty slot stays nullopt and goes into the action as an empty value.
    const std::vector<std::optional<kit::Bytes>> images(dataArray_.begin(), dataArray_.end());
    const int taskId = taskPhoto_->taskPhoto_appId();
    const int step = taskPhoto_->taskPhoto_step();
    // The action is the task id, the step and each picture's bytes. upload_ compares it with the
    // kept one, so resending the same pictures reuses the first request and its token, while a
    // changed picture builds a new one.
    kit::Value action = kit::Value::list();
    action.append(taskId);
    action.append(step);
    for (const auto& image : images)
        action.append(image ? kit::Value(*image) : kit::Value());
    // The screen is held strongly in the callbacks, so the answer still reaches it after it has
    // closed.
    const auto screen = self();
    const ServiceRequest request =
        upload_.request(action, [&] { return QuenmoorUI::joinScreenShotMission(taskId, step, images); });
    request.sendReadInBackground(
        &QuenmoorUI::readJoinScreenShotMissionAccepted,
        [screen, token = upload_.token()](std::optional<bool> accepted) {
            // A readable reply, accepted or not, ends the action so the next send is new; an
            // unreadable one keeps the token for a resend and counts as a failure.
            if (accepted)
                screen->upload_.answered(token);
            screen->finishUpload(accepted.value_or(false));
        },
        [screen](const kit::Error&) { kit::dispatch::main([screen] { screen->finishUpload(false); }); });
}

void UploadViewController::finishUpload(bool accepted)
{
    uploading_ = false;
    if (accepted) {
        toast(kUploaded, "icon_yes.png");
        // The screen is dismissed before the delegate is told, and the delegate then marks the
        // step as under review.
        dismissViewController(true);
        if (const auto watcher = delegate()) {
            watcher->uploadImageSuccess();
        }
    } else {
        toast(kUploadFailed, "icon_no.png");
    }
    // On either outcome the animation is released and the slots are enabled again; after a failure
    // the pictures stay for another try.
    loading_.letGo();
    setSlotsEnabled(true);
}

void UploadViewController::setSlotsEnabled(bool enabled)
{
    for (const auto& slot : btnArray_) {
        slot->setUserInteractionEnabled(enabled);
    }
}

void UploadViewController::onClickedGoBackBtn()
{
    // With nothing picked the screen leaves at once; otherwise an alert with "取消" and "放弃" asks
    // first.
    if (!firstImage_ && !secImage_) {
        leave();
        return;
    }
    kit::AlertView::create(kLeaveTitle, kLeaveMessage, self(), "取消", {"放弃"})->show();
}

void UploadViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex)
{
    // Only the "放弃" button, which follows the cancel button, closes the screen.
    if (buttonIndex == 1) {
        leave();
    }
}

void UploadViewController::leave()
{
    // The loading animation goes with the screen, while an upload under way still reaches
    // finishUpload through its held pointer.
    loading_.letGo();
    dismissViewController(true);
}

void UploadViewController::toast(const std::string& text, const char* icon)
{
    StatusBar::showTipMessageWithStatus(text, namedImage(icon), StatusBar::TipPosition::Bottom);
}
