#pragma once

#include "ActivityCentre/ScratchContentView.h"
#include "ActivityCentre/ScratchImageView.h"
#include "ActivityCentre/ScratchImageViewDelegate.h"
#include "ActivityCentre/ScratchPrize.h"
#include "Graphics/Color.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/MScrollVIew.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenRequests.h"
#include "Presentation/UniversalTip.h"
#include "UI/Button.h"
#include "UI/ViewController.h"
#include "Wire/ActionRequest.h"

#include <memory>
#include <optional>

// The scratch card screen, "刮刮乐". The service decides each card's level
// before the card shows; the level's name lies under a scratch layer, and
// once half of the layer is scratched the screen claims the card. The
// service answers with the chances left and the next card's level, and
// "再次刮奖" lays the next card over the prize. A table of the levels'
// beans sits above the card.
//
// A claim carries the live card's own token ("random"), chosen once per card:
// a claim that failed or timed out may be sent again for the same card, and
// the service pays a card once whatever number of claims reach it. The
// first info request shows the loading animation until its reply or
// failure; a claim shows none, and its end stops none.
//
// Made anew by its opener and pushed on the root navigation controller; it
// tears its views down when it disappears, and its requests end when it
// leaves the navigation controller: a late reply then changes nothing,
// shows no toast and stops no loading animation but its own. Main thread.
class ScratchViewController : public kit::ViewController, public ScratchImageViewDelegate {
public:
    static constexpr const char* kTitle = "刮刮乐";
    static constexpr const char* kBackTitle = "返回";
    static constexpr const char* kChancesTitle = "刮奖次数：";
    static constexpr const char* kScratchPrompt = "请刮开刮奖区图层";
    static constexpr const char* kScratchAgain = "再次刮奖";
    static constexpr const char* kInviteToast = "邀请好友可以获取更多刮奖机会哦";
    static constexpr int kBackButtonTag = 1;
    static constexpr float kClaimShare = 0.5f;
    static constexpr int kClaimTokenRange = 100000;
    static constexpr kit::Color kPurple = kit::Color::rgb(150, 122, 220);
    static constexpr kit::Point kCardOrigin{77, 190};

    static std::shared_ptr<ScratchViewController> init();

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent) override;

    void onClickBackBtn(kit::Control& sender);
    void mdScratchImageView(ScratchImageView& view, float maskingProgress) override;
    void scratchAction();
    void requestToGetScratch();
    void requestToCommitScratchResult();

    const std::shared_ptr<HeadToolBar>& headView() const { return headView_; }
    const std::shared_ptr<ScratchImageView>& scratchImageView() const { return scratchImageView_; }
    const std::shared_ptr<MarvikLabel>& awardsLab() const { return awardsLab_; }
    const std::shared_ptr<kit::Button>& scratchBtn() const { return scratchBtn_; }
    const std::shared_ptr<ScratchContentView>& scratchContentView() const { return scratchContentView_; }
    const std::shared_ptr<ScratchPrize>& scratch() const { return scratch_; }
    const std::shared_ptr<MScrollVIew>& ms() const { return ms_; }
    // A claim is on its way; scratching sends no other meanwhile.
    bool isClaiming() const { return isUploadScratching_; }

private:
    std::shared_ptr<ScratchViewController> self();
    void addHeadView();
    void addScrollContent();
    void addTipView();
    std::shared_ptr<ScratchImageView> makeCard();
    void showInfo(const ActivityUI::ScratchInfo& info);
    void showClaim(const ActivityUI::ScratchClaim& claim);
    void showLevelName();
    void styleButtonForNextCard();
    void styleButtonForScratching();
    void updateContentSize();
    void newClaimToken();

    std::shared_ptr<HeadToolBar> headView_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<const kit::Image> scratchImg_;
    kit::Rect scratchFrame_;
    std::shared_ptr<ScratchImageView> scratchImageView_;
    std::shared_ptr<ScratchImageView> nextCard_;
    std::shared_ptr<MarvikLabel> awardsLab_;
    std::shared_ptr<kit::Button> scratchBtn_;
    std::shared_ptr<ScratchContentView> scratchContentView_;
    std::shared_ptr<UniversalTip> tipView_;
    std::shared_ptr<ScratchPrize> scratch_;
    bool isUploadScratching_ = false;
    bool isFrist_ = true;
    bool tornDown_ = false;
    int claimToken_ = 0;
    ScreenRequests requests_;
    LoadingClaim infoLoading_;
    // The claim of the card shown, sent again as it was until answered.
    ActionRequest claim_;
};
