#pragma once

#include "Device/Acceleration.h"
#include "Device/MotionManager.h"
#include "Foundation/Timer.h"
#include "Graphics/Color.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/MScrollVIew.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenRequests.h"
#include "Presentation/UniversalTip.h"
#include "UI/ImageView.h"
#include "UI/ViewController.h"
#include "Wire/ActionRequest.h"
#include "Wire/ActivityUI.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The shake draw screen, "摇一摇抽奖". Each day brings a free draw and each
// completed task one more. While draws remain the screen is armed: it
// watches the accelerometer, and the first sample beyond ±2 g on any axis
// disarms it and sends one draw while a shaking hand plays for 1.5 seconds.
// The service draws the beans; the screen then slides its white panel aside
// to uncover the result and arms itself again while draws remain (and once
// more when a draw used up the last one).
//
// A draw carries a token chosen for it and kept until the service answers:
// after a draw that timed out or failed, or whose reply could not be read
// (the user is told its outcome is not known), the screen is armed again,
// and the next shake sends the same token, so the service pays that draw
// once. The info request is sent again after up to kMostInfoRepeats
// time-outs in a row (TimeoutRetry), then the toast gives up. A memory
// warning leaves the watch running. The info request shows the loading
// animation until its reply, its failure or its last time-out; a draw shows
// the shaking hand instead, and its end stops no animation.
//
// Made anew by its opener and pushed on the root navigation controller; it
// tears its views down when it disappears, and its requests end when it
// leaves the navigation controller: a late reply then changes nothing,
// shows no toast and stops no loading animation but its own. Main thread.
class ShakeViewController : public kit::ViewController {
public:
    static constexpr const char* kTitle = "摇一摇抽奖";
    static constexpr const char* kBackTitle = "返回";
    static constexpr const char* kDrawsTitle = "抽奖次数：";
    static constexpr const char* kMoreDrawsText = "做任务可获得更多抽奖机会";
    static constexpr const char* kNetworkToast = "网络异常，请稍后再试！";
    static constexpr int kBackButtonTag = 1;
    static constexpr int kShakeImageTag = 101;
    static constexpr double kShakeThresholdG = 2.0;
    static constexpr double kUpdateIntervalSeconds = 0.01;
    static constexpr double kAnimationTickSeconds = 0.5;
    static constexpr double kRevealStepSeconds = 0.8;
    static constexpr double kResultLineHeight = 60;
    static constexpr int kMostInfoRepeats = 3;
    static constexpr int kDrawTokenRange = 100000;
    static constexpr kit::Color kRed = kit::Color::rgb(239, 86, 104);

    static std::shared_ptr<ShakeViewController> init();

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent) override;
    void didReceiveMemoryWarning() override;

    void onClickBackBtn(kit::Control& sender);
    void requestToUserYaoYiYao();
    void requestToYaoYiYao();
    void initWithMotionManager();
    void startImageAnimation();
    void shakeImgTimer();
    void startShowResultWithDelay(double delaySeconds);

    bool isArmed() const { return motionManager_ != nullptr; }
    int drawsLeft() const { return lotteryCount_ + extraLotteryCount_; }
    const std::shared_ptr<HeadToolBar>& headView() const { return headView_; }
    const std::shared_ptr<MarvikLabel>& jinDouLab() const { return jinDouLab_; }
    const std::shared_ptr<kit::View>& backgroundView1() const { return backgroundView1_; }
    const std::shared_ptr<kit::View>& backgroundView2() const { return backgroundView2_; }
    const std::shared_ptr<kit::ImageView>& shakeImgView() const { return shakeImgView_; }
    const std::shared_ptr<UniversalTip>& tipView() const { return tipView_; }

private:
    std::shared_ptr<ShakeViewController> self();
    void addHeadView();
    void addScrollContent();
    void sample(const kit::Acceleration& acceleration);
    void showInfo(const ActivityUI::YaoInfo& info);
    void infoFailed(const kit::Error& error);
    void showDraw(const std::optional<ActivityUI::YaoDraw>& draw);
    void drawFailed(const kit::Error& error);
    void drawUnknown();
    void rearmForTheSameDraw();
    void putPanelsAtRest();
    void stopImageAnimation();
    void movePanels(const std::vector<std::shared_ptr<kit::View>>& panels, double dy);
    void armAfterReveal();
    void updateContentSize();

    std::shared_ptr<HeadToolBar> headView_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<kit::View> backgroundView1_;
    std::shared_ptr<kit::View> backgroundView2_;
    std::shared_ptr<MarvikLabel> jinDouLab_;
    std::shared_ptr<kit::ImageView> shakeImgView_;
    std::vector<std::shared_ptr<const kit::Image>> shakeImgAry_;
    std::vector<std::string> tipAry_;
    std::shared_ptr<UniversalTip> tipView_;
    std::shared_ptr<kit::MotionManager> motionManager_;
    std::shared_ptr<kit::Timer> timer_;
    int shakeImgCount_ = 1;
    int lotteryCount_ = 0;
    int extraLotteryCount_ = 0;
    TimeoutRetry infoTimeouts_{kMostInfoRepeats};
    bool isFristToZero_ = true;
    bool tornDown_ = false;
    // The token of the draw waiting for its answer; a new one once it came.
    std::optional<int> drawToken_;
    // The draw's request, sent again as it was until answered.
    ActionRequest draw_;
    // Counts draws sent, so that the late failure of an answered draw changes nothing.
    int drawGeneration_ = 0;
    bool drawInFlight_ = false;
    ScreenRequests requests_;
    LoadingClaim infoLoading_;
};
