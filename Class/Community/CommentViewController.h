#pragma once

#include "Community/ComposerMode.h"
#include "Community/PhotoSlots.h"
#include "Community/ReloadViewDelegate.h"
#include "Foundation/Value.h"
#include "Graphics/Geometry.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/MScrollVIew.h"
#include "Presentation/MScrollVIewDelegate.h"
#include "Presentation/PhotoSourceSheet.h"
#include "Presentation/ScreenRequests.h"
#include "Presentation/UniversalTip.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/ImagePickerController.h"
#include "UI/Label.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"
#include "Wire/ActionRequest.h"
#include "Wire/ComposerUpload.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

// The one compose screen of the application, presented modally over the
// screen that opens it: a question to the operator (kind 0, from the message
// centre), a comment on a daily activity (1, from the activity detail) or a
// show-off post of a prize (2, from the show-off board). The opener sets the
// kind (and the activity's id, or the two promised bean amounts) before the
// view loads:
//
//   auto composer = CommentViewController::create();
//   composer->setCommentType(1);
//   composer->setTopicId(activityId);
//   composer->setDelegate(activityDetail);
//   navigation->presentViewController(composer, true);
//
// The user types a text (its rules are ComposerTextRules') and may add up to
// three photos from the album or the camera (PhotoSlots); the send button
// checks the text and uploads text and photos in one multipart request. On
// success the screen closes and hands what was sent back: a question is
// stored in the settings store for the message centre to show on top of its
// list, a comment or post goes to the delegate through reloadView(). A
// refusal or a failure keeps the text and the photos for another try (one
// beyond the user's rate of texts is told by CommentRateNotice); the
// send button ignores taps while an upload is under way, so nothing is sent
// twice. Leaving with something typed or picked asks first.
//
// The text view grows with its text and the block under it (photos, send
// button, tips) follows it, kept above the keyboard (ComposerLayout). A
// photo taken with the camera is also saved, full size, to the album.
//
// The screen holds its delegate strongly, as the opener expects; the blocks
// of a request hold the screen until the reply. Once the screen has closed,
// a reply that still comes shows no toast, stops no loading animation but
// its own and hands nothing to the delegate. Main thread only.
class CommentViewController : public kit::ViewController,
                              public kit::TextViewDelegate,
                              public kit::AlertViewDelegate,
                              public MScrollVIewDelegate {
public:
    static constexpr const char* kBoundary = "0xKhTmLbOuNdArY";
    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kGrey = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kTextColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kLineColor = kit::Color::rgb(195, 197, 199);
    static constexpr kit::Color kSendGreen = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kSendGreenHighlighted = kit::Color::rgb(139, 183, 76);
    static constexpr kit::Color kTipBackground = kit::Color::rgb(254, 250, 230);
    static constexpr kit::Rect kPlaceholderFrame{12, 14, 286, 14};
    static constexpr kit::Rect kTextViewFrame{7, 6, 306, 33};
    static constexpr double kFontSize = 14;
    static constexpr double kPhotoLeftPoints = 7;
    static constexpr double kPhotoStepPoints = 77;
    static constexpr double kPhotoTopPoints = 10;
    static constexpr double kSeparatorWidthPoints = 313;
    static constexpr double kSeparatorHeightPoints = 0.5;
    static constexpr kit::Size kSendButtonSize{306, 40};
    static constexpr double kSendTitleSize = 17;
    static constexpr double kTipFontSize = 11;
    static constexpr double kBlockMoveSeconds = 0.2;

    static constexpr const char* kDeletePhotoTitle = "删除";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kLeaveTitle = "温馨提示";
    static constexpr const char* kLeaveMessage = "放弃本次编辑？";
    static constexpr const char* kLeaveButtonTitle = "放弃";
    static constexpr const char* kNeedsPrizePhoto = "晒单需要插入奖品图片";
    static constexpr const char* kEmptyContent = "内容不能为空";
    static constexpr const char* kPictureTooLarge = "图片尺寸太大";
    static constexpr const char* kSendFailed = "发送不成功，请再次发送";
    static constexpr const char* kEmptyContentCode = "-30003003";
    static constexpr const char* kPictureTooLargeCode = "-30003004";
    static constexpr const char* kPictureMarker = "[图片]";

    static std::shared_ptr<CommentViewController> create();

    // Set by the opener before the view loads.
    int commentType() const { return static_cast<int>(kind_); }
    void setCommentType(int type);
    const std::string& topicId() const { return topicId_; }
    void setTopicId(std::string topicId) { topicId_ = std::move(topicId); }
    int showGoldOne() const { return showGoldOne_; }
    void setShowGoldOne(int beans) { showGoldOne_ = beans; }
    int showGoldTwo() const { return showGoldTwo_; }
    void setShowGoldTwo(int beans) { showGoldTwo_ = beans; }
    const std::shared_ptr<ReloadViewDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ReloadViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const ComposerMode& mode() const { return ComposerMode::of(kind_); }

    // What the screen shows.
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<kit::TextView>& textView() const { return textView_; }
    const std::shared_ptr<kit::Label>& placeholderLabel() const { return placeholder_; }
    const std::shared_ptr<kit::View>& contentBlock() const { return block_; }
    const std::shared_ptr<kit::Button>& photoButton(int slot) const;
    const std::shared_ptr<kit::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<UniversalTip>& tipView() const { return tip_; }
    const PhotoSlots& slots() const { return slots_; }
    bool isSending() const { return sending_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The operations of the screen.
    void onClickedImageBtn(kit::Control& sender);
    void onClickedSend();
    void goBackClicked();
    void popViewController();
    void closeKeyboard();

    // TextViewDelegate.
    bool textViewShouldChangeTextInRangeReplacementText(kit::TextView& view, kit::TextRange range,
                                                        const std::string& replacement) override;
    void textViewDidChange(kit::TextView& view) override;
    void textViewDidBeginEditing(kit::TextView& view) override;
    // AlertViewDelegate.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;
    // MScrollVIewDelegate.
    void scrollViewWillBeginDecelerating(kit::ScrollView& scrollView) override;

    ~CommentViewController() override;

private:
    std::shared_ptr<CommentViewController> self();
    void initObjects();
    void observeKeyboard();
    void loadHeadView();
    void loadContentView();
    void loadContentBlock(double top);
    void closeKeyboardOnTap();
    void showTip();
    void putPickedPhoto(const kit::PickedMedia& media);
    void deletePhoto(int slot);
    void keyboardWillShow(const kit::Value& userInfo);
    void keyboardWillChangeFrame(const kit::Value& userInfo);
    std::optional<double> keyboardTopInScroll() const;
    void layoutAfterTextChange();
    void placeBlock(double top);
    void scrollCaretIntoView();
    void updatePlaceholder();
    void requestCreatShow();
    // The upload's reply came; `token` is the one its send carried.
    void finishUpload(const ComposerUpload::Reply& reply, const std::string& typedText, const std::string& token);
    void handAccepted(const kit::Value& body, const std::string& typedText);
    kit::Value getAskStrWith(int questionId, const std::string& typedText) const;
    kit::Value getLocationPinLunData(const kit::Value& newId, const std::string& typedText) const;
    kit::Value getUserShowPostDic(const kit::Value& newId, const std::string& typedText) const;
    void toast(const std::string& text, const char* icon) const;

    ComposerKind kind_ = ComposerKind::Question;
    std::string topicId_;
    int showGoldOne_ = 0;
    int showGoldTwo_ = 0;
    std::shared_ptr<ReloadViewDelegate> delegate_;

    PhotoSlots slots_;
    std::shared_ptr<PhotoSourceSheet> photoSheet_;
    int sheetSlot_ = 0;
    std::optional<kit::Rect> keyboardEndFrame_;
    bool sending_ = false;
    // Shows the loading animation while the upload is on its way.
    LoadingClaim uploadLoading_;
    // The upload of the text and photos being sent: kept, with its
    // "Token_time" and request token, over a send whose answer never came, so
    // that the service stores the same text once when the user sends it
    // again, or the application after the next login; made anew once the
    // service has answered.
    ActionRequest upload_{ActionRequest::Keeping::OverRestart};
    std::shared_ptr<const void> keyboardObserver_;

    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MScrollVIew> scroll_;
    std::shared_ptr<kit::Label> placeholder_;
    std::shared_ptr<kit::TextView> textView_;
    std::shared_ptr<kit::View> block_;
    std::array<std::shared_ptr<kit::Button>, PhotoSlots::kSlotCount> photoButtons_;
    std::shared_ptr<kit::Button> sendButton_;
    std::shared_ptr<UniversalTip> tip_;
    ScreenRequests requests_;
};
