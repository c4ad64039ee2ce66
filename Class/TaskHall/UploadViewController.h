#pragma once

#include "Graphics/Image.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/MScrollVIew.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/UniversalTip.h"
#include "TaskHall/PhotoViewControllerDelegate.h"
#include "TaskHall/TaskPhoto.h"
#include "TaskHall/UploadImageSuccessDelegate.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/ViewController.h"
#include "Wire/ActionRequest.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The screen on which a user hands in the screenshots a task step asks for.
// The task hall builds a TaskPhoto from the step, creates the screen, sets
// itself as delegate and the TaskPhoto, and presents the screen modally:
//
//   auto upload = UploadViewController::create();
//   upload->setDelegate(taskHall);
//   upload->setTaskPhoto(TaskPhoto::initWithMissionDes(...));
//   navigation->presentViewController(upload, true);
//
// Under the top bar "上传截图" it shows the task's text, buttons for the
// sample pictures ("示例图") and the store review ("去评论") when the task has
// them, the tip panel, one slot (two when the task asks for more than one
// screenshot) and the upload button. A slot is filled through the screenshot
// picker. The upload button checks the pictures against the screen's size in
// pixels (an iPad takes any 3:4 picture, or any two pictures) and sends
// them, each as PNG when that is small and otherwise as JPEG, with
// QuenmoorUI/JoinScreenShotMission as a multipart upload. When the service
// accepts them ("flag" 1) the screen says so, closes and tells its delegate
// uploadImageSuccess() once; any other reply or a failed transfer says the
// upload failed and keeps the pictures for another try. While an upload is
// under way the slots take no touches and a second tap of the upload button
// sends nothing.
//
// Back closes the screen at once when nothing was picked, else after the
// user confirms in an alert; an upload under way goes on and is told, while
// the screen's loading animation goes with the screen. The screen owns its
// TaskPhoto; the delegate is held weakly. Main thread only.
class UploadViewController : public kit::ViewController,
                             public kit::AlertViewDelegate,
                             public PhotoViewControllerDelegate {
public:
    static constexpr int kSlotCount = 2;
    static constexpr double kMarginPoints = 7;
    static constexpr double kGapPoints = 10;
    static constexpr kit::Size kRowButtonSize{151, 40};
    static constexpr double kSecondRowButtonX = 160;
    static constexpr kit::Size kSlotSize{149, 224};
    static constexpr double kSecondSlotX = 169;
    static constexpr double kUploadButtonHeight = 40;
    static constexpr double kTallScreenHeight = 568;
    static constexpr double kExtraContentHeight = 1;
    static constexpr double kExtraContentHeightOnShortScreen = 45;
    // A picture higher than this shows in its slot cut, not squeezed.
    static constexpr double kCutPreviewMinHeightPixels = 960;
    // Encodings: PNG up to the first size, JPEG of the first quality up to
    // the second size, JPEG of the second quality above it.
    static constexpr std::size_t kPlainPNGMaxBytes = 51200;
    static constexpr std::size_t kFineJPEGMaxPNGBytes = 102400;
    static constexpr double kFineJPEGQuality = 0.6;
    static constexpr double kCoarseJPEGQuality = 0.1;
    static constexpr float kTabletRatio = 0.75f;

    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kLightOrange = kit::Color::rgb(249, 205, 121);
    static constexpr kit::Color kTextColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kTipBackground = kit::Color::rgb(254, 250, 230);
    static constexpr kit::Color kUploadGreen = kit::Color::rgb(112, 166, 35);

    static constexpr const char* kTitle = "上传截图";
    static constexpr const char* kSamplesTitle = "示例图";
    static constexpr const char* kReviewTitle = "去评论";
    static constexpr const char* kTipTitle = "截图提示：";
    static constexpr const char* kSizeMismatch = "上传的图片尺寸不符合要求";
    static constexpr const char* kSecondMissing = "请插入第二张截图后上传";
    static constexpr const char* kNothingPicked = "请插入截图后上传";
    static constexpr const char* kUploaded = "截图上传成功，请等待审核";
    static constexpr const char* kUploadFailed = "上传截图失败，请重新上传";
    static constexpr const char* kLeaveTitle = "温馨提示";
    static constexpr const char* kLeaveMessage = "放弃本次编辑？";

    enum class RowButtonTag { Samples = 1, Review = 2 };

    static std::shared_ptr<UploadViewController> create();

    std::shared_ptr<UploadImageSuccessDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UploadImageSuccessDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<TaskPhoto>& taskPhoto() const { return taskPhoto_; }
    void setTaskPhoto(std::shared_ptr<TaskPhoto> taskPhoto) { taskPhoto_ = std::move(taskPhoto); }

    void viewDidLoad() override;
    void loadContentView();

    std::shared_ptr<kit::Button> loadShowImgBtnWithFrame(const kit::Rect& frame, const std::string& title,
                                                          std::shared_ptr<const kit::Image> logoImg, int tag);
    void onClickedShowImg(kit::Control& sender);
    void getImgFromLocation(kit::Control& sender);
    void getImageFromLocation(std::shared_ptr<const kit::Image> image) override;
    static kit::Bytes getImageData(const std::shared_ptr<const kit::Image>& image);
    // The JPEG quality a picture is sent with, given the length of its PNG;
    // nothing when the PNG itself is sent.
    static std::optional<double> jpegQualityForPNGLength(std::size_t length);
    void upLoadImgBtn();
    void creatUploadImgRequest();
    void onClickedGoBackBtn();
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // What the screen shows and holds.
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<MScrollVIew>& ms() const { return ms_; }
    const std::shared_ptr<MarvikLabel>& missionLabel() const { return missionLabel_; }
    // The "示例图" and "去评论" buttons the task has, in that order.
    const std::vector<std::shared_ptr<kit::Button>>& rowButtons() const { return rowButtons_; }
    const std::shared_ptr<UniversalTip>& tipView() const { return tipView_; }
    const std::vector<std::shared_ptr<kit::Button>>& btnArray() const { return btnArray_; }
    const std::shared_ptr<kit::Button>& uploadButton() const { return uploadButton_; }
    bool firstImage() const { return firstImage_; }
    bool secImage() const { return secImage_; }
    int phoneIndex() const { return phoneIndex_; }
    const std::array<std::shared_ptr<const kit::Image>, kSlotCount>& getImages() const { return getImages_; }
    const std::array<std::optional<kit::Bytes>, kSlotCount>& dataArray() const { return dataArray_; }
    bool isUploading() const { return uploading_; }

private:
    std::shared_ptr<UploadViewController> self();
    // Back: the screen closes.
    void leave();
    double layOutButtonRow(double top);
    double layOutSlots(double top);
    void showPreview(const std::shared_ptr<const kit::Image>& image);
    void showSamples();
    bool passesSizeCheck() const;
    void setSlotsEnabled(bool enabled);
    void finishUpload(bool accepted);
    static void toast(const std::string& text, const char* icon);

    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<MarvikLabel> missionLabel_;
    std::vector<std::shared_ptr<kit::Button>> rowButtons_;
    std::shared_ptr<UniversalTip> tipView_;
    std::vector<std::shared_ptr<kit::Button>> btnArray_;
    std::shared_ptr<kit::Button> uploadButton_;
    bool firstImage_ = false;
    bool secImage_ = false;
    int phoneIndex_ = 0;
    std::array<std::shared_ptr<const kit::Image>, kSlotCount> getImages_;
    std::array<std::optional<kit::Bytes>, kSlotCount> dataArray_;
    bool uploading_ = false;
    // The loading animation while an upload is under way.
    LoadingClaim loading_;
    std::shared_ptr<TaskPhoto> taskPhoto_;
    std::weak_ptr<UploadImageSuccessDelegate> delegate_;
    // The screenshots sent, sent again as they were until the service answers.
    ActionRequest upload_{ActionRequest::Keeping::OverRestart};
};
