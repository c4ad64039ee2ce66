/*
 * Runs the composer screen for a question, an activity comment or a show-off post, with kind_
 * choosing the mode, texts and request. viewDidLoad builds a head bar, then a scroll view holding
 * a placeholder label, the text view and a block with the photo buttons and the send button, plus
 * a tip for show-off posts. Text changes and keyboard notifications resize the text view and move
 * the block through ComposerLayout. Sending checks the text with ComposerTextRules, builds the
 * request through upload_ and sends it under requests_. finishUpload turns the reply into a toast,
 * or for an accepted send into a local entry for the settings or the delegate, and then the screen
 * is dismissed.
 */
#include "Community/CommentViewController.h"

#include "Base/MyUserDefault.h"
#include "Community/CommentRateNotice.h"
#include "Community/ComposerLayout.h"
#include "Community/ComposerTextRules.h"
#include "Community/JpegQualityRule.h"
#include "Device/PhotoLibrary.h"
#include "Foundation/Clock.h"
#include "Foundation/Dispatch.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Random.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/MarvikButton.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "UI/Animation.h"
#include "UI/Keyboard.h"
#include "UI/Screen.h"
#include "UI/TapGestureRecognizer.h"
#include "Wire/ActivityUI.h"
#include "Wire/MyCenterUI.h"

#include <cmath>

namespace {

// The token against double sending: a 32-bit random number in whole
// hundred-thousands, as the service expects it.
constexpr std::uint32_t kTokenDivisor = 100000;
// The fixed "Status" and "Type" that getAskStrWith writes into the locally stored question entry.
constexpr const char* kQuestionStatus = "1";
constexpr const char* kQuestionType = "2";
// The "Status" that getUserShowPostDic writes into the post handed to the delegate.
constexpr int kUnderReviewStatus = 1;

// Loads a named image at the main screen's scale.
std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

// Whole seconds of kit::Clock::now(), rounded down: 12.9 becomes 12. Used for the "Time" of every
// entry built here.
long long nowSeconds()
{
    return static_cast<long long>(std::floor(kit::Clock::now()));
}

}

std::shared_ptr<CommentViewController> CommentViewController::create()
{
    return std::make_shared<CommentViewController>();
}

// Casts the shared owner down to this class; it needs the screen to be owned by a shared_ptr, as
// create() makes it, before viewDidLoad runs, because the view setup hands self() to targets and
// delegates.
std::shared_ptr<CommentViewController> CommentViewController::self()
{
    return std::static_pointer_cast<CommentViewController>(shared_from_this());
}

// The keyboard closures hold only weak pointers, so a notification that arrives while the screen
// is being destroyed finds no screen and does nothing; removing the observer here ends the
// notifications.
CommentViewController::~CommentViewController()
{
    if (keyboardObserver_)
        kit::NotificationCenter::defaultCenter().removeObserver(keyboardObserver_.get());
}

// Any value other than the Comment and ShowOffPost values becomes Question; for example, 7 gives a
// question. kind_ is read while the views are built (loadContentBlock checks it for the tip), so
// it must be set before the view loads.
void CommentViewController::setCommentType(int type)
{
    switch (type) {
    case static_cast<int>(ComposerKind::Comment):
        kind_ = ComposerKind::Comment;
        break;
    case static_cast<int>(ComposerKind::ShowOffPost):
        kind_ = ComposerKind::ShowOffPost;
        break;
    default:
        kind_ = ComposerKind::Question;
        break;
    }
}

// An out-of-range slot, such as -1, gets a reference to a static empty pointer instead of reading
// past the array, so callers can test the result.
const std::shared_ptr<kit::Button>& CommentViewController::photoButton(int slot) const
{
    static const std::shared_ptr<kit::Button> none;
    return slot >= 0 && slot < PhotoSlots::kSlotCount ? photoButtons_[static_cast<std::size_t>(slot)] : none;
}

// The order matters: the keyboard observers come first so the keyboard raised at the end is seen,
// and the head bar comes before the content because the scroll view starts at the head bar's
// bottom edge.
void CommentViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    observeKeyboard();
    initObjects();
    loadHeadView();
    loadContentView();
    textView_->becomeFirstResponder();
}

// Focuses the text view again each time the screen appears, so the keyboard is up whenever the
// screen is shown.
void CommentViewController::viewDidAppear(bool)
{
    textView_->becomeFirstResponder();
}

// Clears the stored ask entry that handAccepted writes after a question is accepted, and empties
// every photo slot.
void CommentViewController::initObjects()
{
    MyUserDefault::standardUserDefaults().setUserAskStr(kit::Value());
    slots_ = PhotoSlots();
}

void CommentViewController::observeKeyboard()
{
    // The int is only an identity for the observer; the destructor removes the registrations by
    // its address.
    keyboardObserver_ = std::make_shared<int>(0);
    auto& center = kit::NotificationCenter::defaultCenter();
    std::weak_ptr<CommentViewController> weak = self();
    center.addObserver(keyboardObserver_, kit::Keyboard::kWillShowNotification, [weak](const kit::Notification& n) {
        if (auto screen = weak.lock())
            screen->keyboardWillShow(n.userInfo);
    });
    center.addObserver(keyboardObserver_, kit::Keyboard::kWillChangeFrameNotification,
                       [weak](const kit::Notification& n) {
                           if (auto screen = weak.lock())
                               screen->keyboardWillChangeFrame(n.userInfo);
                       });
}

void CommentViewController::loadHeadView()
{
    // The title comes from the current mode, so kind_ must be settled by this point.
    headBar_ = HeadToolBar::create(mode().title, "返回", namedImage("back.png"), namedImage("back_sel.png"),
                                   kit::Value(), kOrange);
    if (const auto& back = headBar_->leftBtn()) {
        // The back button goes through goBackClicked, which asks before it throws away typed text
        // or photos.
        back->addTarget(self(), "goBackClicked", &CommentViewController::goBackClicked,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
}

void CommentViewController::loadContentView()
{
    const double width = ScreenMetrics::screenWidth();
    const double top = headBar_->frame().maxY();
    scroll_ = MScrollVIew::create(kit::Rect{0, top, width, ScreenMetrics::screenHeight() - top}, 1, nullptr);
    scroll_->setBounces(true);
    // The content is one point taller than the frame, so the scroll view can always scroll; a drag
    // that ends decelerating closes the keyboard.
    scroll_->setContentSize({width, scroll_->frame().height() + 1});
    scroll_->setMsDelegate(self());
    view()->addSubview(scroll_);
    closeKeyboardOnTap();

    // The placeholder is added before the text view, which has a clear background, so the label
    // shows through it while the text is empty.
    placeholder_ = kit::Label::create(kPlaceholderFrame);
    placeholder_->setFont(kit::Font::systemFont(kFontSize));
    placeholder_->setTextColor(kGrey);
    placeholder_->setText(mode().placeholder);
    scroll_->addSubview(placeholder_);

    textView_ = kit::TextView::create(kTextViewFrame);
    textView_->setBackgroundColor(kit::Color::clear());
    textView_->setTextColor(kTextColor);
    textView_->setFont(kit::Font::systemFont(kFontSize));
    textView_->setDelegate(self());
    if (mode().returnEndsEditing)
        textView_->setReturnKeyType(kit::ReturnKeyType::Done);
    scroll_->addSubview(textView_);

    // The block starts directly under the text view; later text and keyboard changes move it with
    // placeBlock.
    loadContentBlock(textView_->frame().maxY());
}

void CommentViewController::loadContentBlock(double top)
{
    const double width = ScreenMetrics::screenWidth();
    // Holds the separator, a row of photo buttons, the send button and, for show-off posts, the
    // tip; it moves as one piece.
    block_ = kit::View::create({0, top, width, ComposerLayout::kBlockHeightPoints});
    block_->setBackgroundColor(kit::Color::clear());
    auto separator = kit::View::create({kPhotoLeftPoints, 0, kSeparatorWidthPoints, kSeparatorHeightPoints});
    separator->setBackgroundColor(kLineColor);
    block_->addSubview(separator);

    const double photoTop = kSeparatorHeightPoints + kPhotoTopPoints;
    for (int slot = 0; slot < PhotoSlots::kSlotCount; ++slot) {
        // Buttons are spaced kPhotoStepPoints apart from the left margin, so slot 2 sits at
        // kPhotoLeftPoints + 2 × kPhotoStepPoints.
        auto button = kit::Button::create({kPhotoLeftPoints + kPhotoStepPoints * slot, photoTop,
                                           PhotoSlots::kButtonPoints, PhotoSlots::kButtonPoints});
        button->setImage(namedImage("addImage@2x.png"), kit::ControlState::Normal);
        // The tag is the slot index; onClickedImageBtn reads it to know which slot to fill, and
        // deletePhoto matches on it.
        button->setTag(slot);
        button->addTarget(self(), "onClickedImageBtn:", &CommentViewController::onClickedImageBtn,
                          kit::ControlEvents::TouchUpInside);
        block_->addSubview(button);
        photoButtons_[static_cast<std::size_t>(slot)] = std::move(button);
    }

    // The send button sits one kPhotoTopPoints gap below the photo row.
    const double sendTop = photoTop + PhotoSlots::kButtonPoints + kPhotoTopPoints;
    sendButton_ = MarvikButton::create(kit::Rect{{kPhotoLeftPoints, sendTop}, kSendButtonSize}, mode().sendTitle,
                                       kit::Color::white(), kit::Font::systemFont(kSendTitleSize), nullptr,
                                       ColorChangeTo::createImageWithColor(kSendGreen));
    sendButton_->setBackgroundImage(ColorChangeTo::createImageWithColor(kSendGreenHighlighted),
                                    kit::ControlState::Highlighted);
    sendButton_->addTarget(self(), "onClickedSend", &CommentViewController::onClickedSend,
                           kit::ControlEvents::TouchUpInside);
    block_->addSubview(sendButton_);
    // Needs sendButton_ already made, because the tip is placed under it.
    if (kind_ == ComposerKind::ShowOffPost)
        showTip();
    scroll_->addSubview(block_);
}

void CommentViewController::showTip()
{
    // The bean amounts are read from showGoldOne_ and showGoldTwo_ when the block is built; later
    // changes to them do not reach the tip.
    const std::vector<std::string> tips = {
        "1.兑换一次实物奖品（已发货）获得一次晒单机会；",
        "2.晒单照片必须为实物奖品，否则无法获得金豆奖励；",
        "3.晒单照片为金主与奖品合照，奖励" + std::to_string(showGoldOne_) + "金豆；",
        "4.晒单照片为奖品独照，奖励" + std::to_string(showGoldTwo_) + "金豆；",
        "5.晒单内容将由活动组审核后发布到晒单广场。",
    };
    tip_ = UniversalTip::create(kit::Rect{kPhotoLeftPoints, sendButton_->frame().maxY() + kPhotoTopPoints,
                                          kSendButtonSize.width, 0},
                                tips, kTipBackground, kit::Font::systemFont(kTipFontSize), namedImage("tips_3.png"),
                                "晒单提示：", kOrange);
    block_->addSubview(tip_);
}

// --- Text ---------------------------------------------------------------

bool CommentViewController::textViewShouldChangeTextInRangeReplacementText(kit::TextView& view, kit::TextRange range,
                                                                           const std::string& replacement)
{
    // EndEditing closes the keyboard and also refuses the change, so the typed key is not
    // inserted; Refuse only drops it.
    switch (ComposerTextRules::proposedChange(mode(), view.text(), range, replacement)) {
    case ComposerTextRules::Change::EndEditing:
        closeKeyboard();
        return false;
    case ComposerTextRules::Change::Refuse:
        return false;
    case ComposerTextRules::Change::Accept:
        break;
    }
    return true;
}

void CommentViewController::textViewDidChange(kit::TextView& view)
{
    // withoutEmoji gives a value only when it removed something, so the text is replaced, and the
    // caret moved, only in that case.
    if (auto cleaned = ComposerTextRules::withoutEmoji(view.text())) {
        view.setText(std::move(*cleaned));
    }
    updatePlaceholder();
    layoutAfterTextChange();
}

void CommentViewController::textViewDidBeginEditing(kit::TextView&)
{
    scrollCaretIntoView();
}

void CommentViewController::updatePlaceholder()
{
    // The placeholder is emptied rather than hidden whenever any text is present.
    placeholder_->setText(textView_->text().empty() ? mode().placeholder : "");
}

// --- Layout -----------------------------------------------------------------

std::optional<double> CommentViewController::keyboardTopInScroll() const
{
    // Nothing until a keyboard notification has given an end frame; otherwise the keyboard's top
    // edge is converted from screen coordinates into the scroll view's.
    if (!keyboardEndFrame_ || !scroll_)
        return std::nullopt;
    return scroll_->convertPointFromScreen(keyboardEndFrame_->origin).y;
}

void CommentViewController::layoutAfterTextChange()
{
    const kit::Rect textFrame = textView_->frame();
    // ComposerLayout takes the text view's top, its content height and the keyboard's top, and
    // returns the new text view height and the block top to go with it.
    const auto frames =
        ComposerLayout::afterTextChange(textFrame.minY(), textView_->contentSize().height, keyboardTopInScroll());
    textView_->setFrame({textFrame.origin, {textFrame.width(), frames.textViewHeight}});
    placeBlock(frames.blockTop);
    scrollCaretIntoView();
}

void CommentViewController::placeBlock(double top)
{
    // The animation captures its own pointer to the block rather than this screen.
    const auto block = block_;
    // AllowUserInteraction keeps the buttons tappable while the block slides.
    kit::Animation::animate(kBlockMoveSeconds, 0, kit::AnimationOptions::AllowUserInteraction,
                            [block, top] {
                                kit::Rect frame = block->frame();
                                frame.origin.y = top;
                                block->setFrame(frame);
                            },
                            nullptr);
}

void CommentViewController::scrollCaretIntoView()
{
    const double visibleTop = textView_->contentOffset().y;
    // caretScroll gives how far the content must move for the caret's bottom edge to be seen; only
    // a positive amount moves it.
    const double scroll =
        ComposerLayout::caretScroll(visibleTop, textView_->frame().height(), textView_->caretRect().maxY());
    if (scroll > 0)
        textView_->setContentOffset({0, visibleTop + scroll});
}

void CommentViewController::keyboardWillShow(const kit::Value& userInfo)
{
    // Only the end frame is stored here; the block moves on frame changes and text changes.
    keyboardEndFrame_ = kit::Keyboard::frameFromUserInfo(userInfo, kit::Keyboard::kFrameEndKey);
}

void CommentViewController::keyboardWillChangeFrame(const kit::Value& userInfo)
{
    // The end frame is stored before the early return, so text changes made before the block
    // exists still see the keyboard.
    keyboardEndFrame_ = kit::Keyboard::frameFromUserInfo(userInfo, kit::Keyboard::kFrameEndKey);
    if (!block_)
        return;
    // ComposerLayout gives a new top only when the block must move; with none the block stays
    // where it is.
    if (const auto top = ComposerLayout::blockTopAfterKeyboardMove(block_->frame().minY(), *keyboardTopInScroll()))
        placeBlock(*top);
    scrollCaretIntoView();
}

void CommentViewController::closeKeyboardOnTap()
{
    // Taps go on to the buttons and the text view too; a tap on the text
    // view itself is the user placing the caret, not leaving the text.
    auto tap = kit::TapGestureRecognizer::create();
    tap->setCancelsTouchesInView(false);
    std::weak_ptr<CommentViewController> weak = self();
    tap->addTarget(self(), [weak](kit::GestureRecognizer& recognizer) {
        const auto screen = weak.lock();
        if (!screen)
            return;
        // The tap point is taken in the text view's own coordinates, so a tap is tested against
        // its bounds.
        const kit::Point where = recognizer.locationInView(screen->textView_.get());
        if (!screen->textView_->bounds().contains(where))
            screen->closeKeyboard();
    });
    // The recogniser sits on the scroll view, so a tap anywhere in the content except the text
    // view closes the keyboard.
    kit::GestureRecognizer::addToView(tap, scroll_);
}

void CommentViewController::scrollViewWillBeginDecelerating(kit::ScrollView&)
{
    closeKeyboard();
}

void CommentViewController::closeKeyboard()
{
    // textView_ is empty until loadContentView has run.
    if (textView_)
        textView_->resignFirstResponder();
}

// --- Photos -------------------------------------------------------------

void CommentViewController::onClickedImageBtn(kit::Control& sender)
{
    // sheetSlot_ is the slot that both the sheet's photo result and its delete choice act on,
    // since one sheet serves every button.
    sheetSlot_ = sender.tag();
    if (!photoSheet_)
        photoSheet_ =
            PhotoSourceSheet::of(self(), PhotoSourceSheet::Cropping::Off, &CommentViewController::putPickedPhoto);
    std::optional<PhotoSourceSheet::OwnChoice> deleting;
    // A delete choice is offered only for a slot that already holds a photo; it reads sheetSlot_
    // when chosen and holds the screen weakly.
    if (slots_.isFilled(sheetSlot_)) {
        const std::weak_ptr<CommentViewController> weak = self();
        deleting = PhotoSourceSheet::OwnChoice{.title = kDeletePhotoTitle, .chosen = [weak] {
                                                   if (const auto screen = weak.lock())
                                                       screen->deletePhoto(screen->sheetSlot_);
                                               }};
    }
    photoSheet_->show(std::move(deleting));
}

void CommentViewController::deletePhoto(int slot)
{
    // Finds the button by its tag and puts the add picture back.
    for (const auto& button : photoButtons_) {
        if (button->tag() == slot)
            button->setImage(namedImage("addImage@2x.png"), kit::ControlState::Normal);
    }
    slots_.clear(slot);
}

void CommentViewController::putPickedPhoto(const kit::PickedMedia& media)
{
    // put scales the photo to the mode's widest width at the screen scale and returns the image to
    // show; with no image the button keeps its look.
    const auto shown =
        slots_.put(sheetSlot_, media.originalImage, mode().widestPhotoPoints, kit::Screen::main().scale());
    if (!shown)
        return;
    photoButton(sheetSlot_)->setImage(shown, kit::ControlState::Normal);
    // The album keeps the photo as the camera took it; the slot has the
    // copy scaled for the upload.
    if (media.sourceType == kit::ImagePickerSourceType::Camera) {
        // Saved with empty metadata, and the completion ignores its result.
        kit::PhotoLibrary::shared().writeImageToSavedPhotosAlbum(media.originalImage, kit::Value::dictionary(),
                                                                 [](const std::string&, const auto&) {});
    }
}

// --- Sending ------------------------------------------------------------

void CommentViewController::onClickedSend()
{
    // sending_ is set from just before a request goes out until its reply or failure, so a second
    // tap cannot send twice.
    if (sending_)
        return;
    const std::string& text = textView_->text();
    switch (ComposerTextRules::sendCheck(mode(), text)) {
    case ComposerTextRules::SendCheck::Empty:
        // An empty text shows the placeholder text itself as the toast.
        toast(mode().placeholder, "laba.png");
        return;
    case ComposerTextRules::SendCheck::TooShort:
        toast(mode().tooShortToast, "laba.png");
        return;
    case ComposerTextRules::SendCheck::Ready:
        break;
    }
    requestCreatShow();
}

void CommentViewController::requestCreatShow()
{
    closeKeyboard();
    const std::string typed = textView_->text();
    // A show-off post needs at least one photo; the text is kept, and the keyboard is already
    // closed.
    if (kind_ == ComposerKind::ShowOffPost && slots_.filledCount() == 0) {
        toast(kNeedsPrizePhoto, "laba.png");
        return;
    }
    const ComposerUpload::Photos photos = slots_.jpegPhotos();
    // The list is the typed text followed by one entry per slot, with an empty Value for an empty
    // slot; upload_ receives it with the function that builds the request.
    kit::Value action = kit::Value::list();
    action.append(typed);
    for (const auto& photo : photos)
        action.append(photo ? kit::Value(*photo) : kit::Value());
    const ServiceRequest request = upload_.request(action, [&] {
        // Integer division keeps whole hundred-thousands: the largest draw, 4294967295, gives
        // 42949.
        const int token = static_cast<int>(kit::Random::next() / kTokenDivisor);
        return kind_ == ComposerKind::Question ? MyCenterUI::submitQuestion(typed, token, photos)
               : kind_ == ComposerKind::Comment ? ActivityUI::postCommit(topicId_, typed, token, photos)
                                                : ActivityUI::postShowOrder(typed, token, photos);
    });
    // Set only once the request exists; every end of the send clears sending_ and releases the
    // loading claim.
    sending_ = true;
    uploadLoading_ = requests_.claimLoading();
    const auto screen = self();
    const auto connection = request.sendReadInBackground(
        &ComposerUpload::read,
        requests_.guard([screen, typed, token = upload_.token()](const ComposerUpload::Reply& reply) {
            screen->finishUpload(reply, typed, token);
        }),
        requests_.guard([screen](const kit::Error&) {
            screen->sending_ = false;
            screen->uploadLoading_.letGo();
            screen->toast(kSendFailed, "icon_no.png");
        }));
    // With no connection neither closure runs, so the sending state is undone and the failure is
    // shown here.
    if (!connection) {
        sending_ = false;
        uploadLoading_.letGo();
        toast(kSendFailed, "icon_no.png");
    }
}

void CommentViewController::finishUpload(const ComposerUpload::Reply& reply, const std::string& typedText,
                                         const std::string& token)
{
    // Cleared before the outcome is examined, so the user can send again whatever the reply was.
    sending_ = false;
    uploadLoading_.letGo();
    // An unreadable reply is not reported to upload_; every other outcome tells it this token was
    // answered.
    if (reply.outcome != ComposerUpload::Outcome::Unreadable)
        upload_.answered(token);
    switch (reply.outcome) {
    case ComposerUpload::Outcome::Accepted:
        handAccepted(reply.body, typedText);
        return;
    case ComposerUpload::Outcome::Refused:
        toast(mode().refusedToast, "laba.png");
        return;
    case ComposerUpload::Outcome::Failed:
        // Codes are compared as text. A refusal code not listed here shows nothing, and the typed
        // text and photos stay on the screen.
        if (reply.code == kEmptyContentCode)
            toast(kEmptyContent, "icon_no.png");
        else if (reply.code == kPictureTooLargeCode)
            toast(kPictureTooLarge, "icon_no.png");
        else if (reply.code == std::to_string(CommentRateNotice::kTooManyCommentsCode))
            CommentRateNotice::tell();
        return;
    case ComposerUpload::Outcome::Unreadable:
        return;
    }
}

void CommentViewController::handAccepted(const kit::Value& body, const std::string& typedText)
{
    // For each kind the success is shown, the screen is dismissed and the result is handed back;
    // comments and show-off posts reach the delegate after the dismissal.
    switch (kind_) {
    case ComposerKind::Question:
        toast(mode().successToast, "icon_yes.png");
        MyUserDefault::standardUserDefaults().setUserAskStr(
            getAskStrWith(MyCenterUI::readSubmittedQuestionId(body), typedText));
        popViewController();
        return;
    case ComposerKind::Comment: {
        const int beans = ActivityUI::readCommentBeans(body);
        // A positive bean count gets the reward notice instead of the plain success toast.
        if (beans > 0) {
            StatusBar::showTipMessageWithStatus("评论成功，", namedImage("icon_yes"),
                                                std::string("+").append(std::to_string(beans)), namedImage("tipBean"));
        } else {
            toast(mode().successToast, "icon_yes.png");
        }
        const kit::Value newId = ActivityUI::readNewItemId(body);
        // topicId_ now holds the new item's id as text.
        topicId_ = newId.description();
        popViewController();
        if (delegate_)
            delegate_->reloadView(getLocationPinLunData(newId, typedText));
        return;
    }
    case ComposerKind::ShowOffPost: {
        const kit::Value newId = ActivityUI::readNewItemId(body);
        topicId_ = newId.description();
        toast(mode().successToast, "icon_yes.png");
        popViewController();
        if (delegate_)
            delegate_->reloadView(getUserShowPostDic(newId, typedText));
        return;
    }
    }
}

kit::Value CommentViewController::getAskStrWith(int questionId, const std::string& typedText) const
{
    std::string shown;
    // One kPictureMarker for each filled photo comes before the stored text; with two photos the
    // marker appears twice, then the text.
    for (int count = slots_.filledCount(); count > 0; --count)
        shown += kPictureMarker;
    kit::Value entry = kit::Value::dictionary();
    entry.set("Msg", shown + ComposerUpload::storedForm(typedText));
    entry.set("Time", nowSeconds());
    entry.set("Status", kQuestionStatus);
    entry.set("Type", kQuestionType);
    entry.set("Id", questionId);
    return entry;
}

kit::Value CommentViewController::getLocationPinLunData(const kit::Value& newId, const std::string& typedText) const
{
    const auto& settings = MyUserDefault::standardUserDefaults();
    kit::Value pictures = kit::Value::list();
    for (int slot = 0; slot < PhotoSlots::kSlotCount; ++slot) {
        // Empty slots are skipped, so the list holds one JPEG entry for each filled photo, in slot
        // order.
        if (const auto image = slots_.image(slot))
            pictures.append(kit::Value(image->jpegData(JpegQualityRule::kBestQuality)));
    }
    kit::Value comment = kit::Value::dictionary();
    comment.set("Id", newId);
    comment.set("Content", typedText);
    comment.set("Time", nowSeconds());
    comment.set("UserNickName", settings.getUserNickname());
    comment.set("UserId", settings.getUserId());
    comment.set("UserPic", settings.getUserIconUrl());
    comment.set("Pic", std::move(pictures));
    return comment;
}

kit::Value CommentViewController::getUserShowPostDic(const kit::Value& newId, const std::string& typedText) const
{
    const auto& settings = MyUserDefault::standardUserDefaults();
    kit::Value pictures = kit::Value::list();
    for (int slot = 0; slot < PhotoSlots::kSlotCount; ++slot) {
        const auto image = slots_.image(slot);
        if (!image)
            continue;
        kit::Value picture = kit::Value::dictionary();
        // "Url" holds the PNG bytes of the photo rather than an address; "Width" and "Height" are
        // the image size truncated to whole numbers.
        picture.set("Url", kit::Value(image->pngData()));
        picture.set("Width", static_cast<int>(image->size().width));
        picture.set("Height", static_cast<int>(image->size().height));
        pictures.append(std::move(picture));
    }
    kit::Value post = kit::Value::dictionary();
    post.set("Content", typedText);
    post.set("Pic", std::move(pictures));
    post.set("UserNickName", settings.getUserNickname());
    post.set("UserId", settings.getUserId());
    post.set("UserPic", settings.getUserIconUrl());
    post.set("Time", nowSeconds());
    // A fresh post starts with no replies and carries the new id under "ShId".
    post.set("ReplyNum", 0);
    post.set("ShId", newId);
    post.set("Status", kUnderReviewStatus);
    return post;
}

// --- Leaving --------------------------------------------------------------

void CommentViewController::goBackClicked()
{
    // Leaves at once only when the text is empty and no slot holds a photo; otherwise it asks
    // first.
    if (IsEmply::isEmply(textView_->text()) && slots_.filledCount() == 0) {
        popViewController();
        return;
    }
    kit::AlertView::create(kLeaveTitle, kLeaveMessage, self(), std::string(kCancelTitle), {kLeaveButtonTitle})->show();
}

void CommentViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex)
{
    // Index 0 is the cancel button, so 1 is the single leave button.
    if (buttonIndex == 1)
        popViewController();
}

void CommentViewController::popViewController()
{
    // requests_ is ended before the screen leaves; popViewController is reached from the reply
    // closures as well as the back button.
    requests_.end();
    closeKeyboard();
    dismissViewController(true);
}

void CommentViewController::toast(const std::string& text, const char* icon) const
{
    // Every toast of this screen shows at the bottom of the status bar.
    StatusBar::showTipMessageWithStatus(text, namedImage(icon), StatusBar::TipPosition::Bottom);
}
