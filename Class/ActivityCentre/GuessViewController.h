#pragma once

#include "ActivityCentre/Guess.h"
#include "ActivityCentre/GuessCountdown.h"
#include "Foundation/Error.h"
#include "Graphics/Color.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/MScrollVIew.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenRequests.h"
#include "Presentation/UniversalTip.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/ViewController.h"
#include "Wire/ActionRequest.h"
#include "Wire/ActivityUI.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The daily number guess, "乐透竞猜". Each period the user may bet once on a
// digit from 0 to 9, paying a fixed number of beans, when the balance is
// above the period's limit; the service draws the winning digit at the
// close and shares half the pool among the winners. The screen shows the
// pool, the players, a countdown to the close of betting, the digit grid,
// the bet button and the rules; the picture in the corner and the bar's
// right button open the last period's details.
//
// A digit is chosen by a tap (its highlight shows one run-loop turn after
// the touch); a touch dragged off a digit keeps the earlier choice unless it
// was the chosen digit itself. One countdown runs at a time: each info reply
// replaces the running one, and leaving the screen ends it before any label
// is torn down. A bet that timed out or failed is never sent again blindly:
// the screen asks for the info, whose "Bets" tells whether the bet was taken.
// "投注失败" shows only when the service refused the bet; a reply that
// could not be read tells the user its outcome is not known, and the same
// digit bet again is the same bet under the same token. The info request is
// sent again after a time-out as TimeoutRetry allows. The first info
// request and each bet show the loading animation until their own outcome
// (a failed bet's goes on until the info asked for after it), each under a
// claim of its own.
//
// Made anew by its opener and pushed on the root navigation controller; it
// tears its views down when it disappears, and its requests end when it
// leaves the navigation controller: a late reply then changes nothing,
// shows no toast and stops no loading animation but its own. Main thread.
class GuessViewController : public kit::ViewController {
public:
    static constexpr const char* kTitle = "乐透竞猜";
    static constexpr const char* kBackTitle = "返回";
    static constexpr const char* kLastDrawTitle = "上轮开奖：";
    static constexpr const char* kRemainText = "距离本轮竞猜结束";
    static constexpr const char* kClosedText = "已截止投注，";
    static constexpr const char* kWaitingText = "等待开奖";
    static constexpr const char* kChoosePrompt = "请选择投注号码";
    static constexpr const char* kBetOnChosen = "选择该号码进行投注";
    static constexpr const char* kNoBetThisPeriod = "本轮未投注";
    static constexpr const char* kChooseFirstToast = "请先选择投注号码";
    static constexpr const char* kBetFailedToast = "投注失败";
    static constexpr const char* kDetailsTitle = "上期竞猜详情";
    static constexpr const char* kDetailsButton = "确定";
    static constexpr int kBackButtonTag = 1;
    static constexpr int kDigitCount = 10;
    static constexpr double kFadeOutSeconds = 0.5;
    static constexpr double kFadeInSeconds = 1.5;
    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kDarkGrey = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kGreen = kit::Color::rgb(112, 166, 35);

    static std::shared_ptr<GuessViewController> init();

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent) override;

    void onClickBackBtn(kit::Control& sender);
    void chooseNumAction(kit::Control& sender);
    void chooseNumAction2(kit::Control& sender);
    void setButtonHight(const std::shared_ptr<kit::Button>& button);
    void setButtonUnEnableWithoutBetsButton(int digit);
    void timeToCountdown(double seconds);
    void changePrizeImg(int lastBets, int lastResult);
    void showAlertView();
    void betsAction();
    void requestToBets(int digit);
    void requestToGetGuessMessage();

    // "您本轮投注的号码：N", the bet button's text once the user has bet.
    static std::string ownNumberText(int digit);

    const std::shared_ptr<Guess>& guess() const { return guess_; }
    int localBetsNum() const { return localBetsNum_; }
    bool isWin() const { return isWin_; }
    bool isBetting() const { return betInFlight_.has_value(); }
    bool isCountingDown() const { return countdown_ && countdown_->isRunning(); }
    const std::shared_ptr<HeadToolBar>& headView() const { return headView_; }
    const std::shared_ptr<MScrollVIew>& ms() const { return ms_; }
    const std::shared_ptr<MarvikLabel>& jindouNumLab() const { return jindouNumLab_; }
    const std::shared_ptr<MarvikLabel>& remainLab() const { return remainLab_; }
    const std::shared_ptr<MarvikLabel>& timeLab() const { return timeLab_; }
    const std::shared_ptr<MarvikLabel>& joinNumLab() const { return joinNumLab_; }
    const std::vector<std::shared_ptr<kit::Button>>& btnAry() const { return btnAry_; }
    const std::shared_ptr<kit::Button>& betsBtn() const { return betsBtn_; }
    const std::shared_ptr<kit::ImageView>& winPrizeImgView() const { return winPrizeImgView_; }
    const std::shared_ptr<UniversalTip>& tipView() const { return tipView_; }

private:
    std::shared_ptr<GuessViewController> self();
    void addHeadView();
    void addScrollContent();
    void addPoolLabels(const kit::Rect& ball);
    void addCountdownLabels(double baseBottom);
    void addDigitButtons();
    void addBetsButton();
    void addTipView();
    void showInfo(const ActivityUI::GuessInfo& info);
    // Asks for the info; `loading` (the first ask's claim, or a failed bet's)
    // shows the animation until the reply or the last failure.
    void askForInfo(const std::shared_ptr<LoadingClaim>& loading);
    void infoFailed(const kit::Error& error, const std::shared_ptr<LoadingClaim>& loading);
    void placeLastDrawButton();
    void updateContentSize();
    void closeBetting();
    void showBetAccepted(int digit);
    void showBetRefused();
    void betFailed(const std::shared_ptr<LoadingClaim>& loading);
    void markOwnNumber(const std::string& title);

    std::shared_ptr<HeadToolBar> headView_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<MarvikLabel> jindouNumLab_;
    std::shared_ptr<MarvikLabel> remainLab_;
    std::shared_ptr<MarvikLabel> timeLab_;
    std::shared_ptr<MarvikLabel> joinNumLab_;
    std::vector<std::shared_ptr<kit::Button>> btnAry_;
    std::shared_ptr<kit::Button> betsBtn_;
    std::shared_ptr<kit::ImageView> winPrizeImgView_;
    std::vector<std::string> tipAry_;
    std::shared_ptr<UniversalTip> tipView_;
    std::shared_ptr<Guess> guess_;
    std::shared_ptr<GuessCountdown> countdown_;
    int oldBtnTag_ = Guess::kNoBet;
    int localBetsNum_ = Guess::kNoBet;
    bool isWin_ = false;
    bool isFrist_ = true;
    TimeoutRetry infoTimeouts_;
    // The digit of the bet waiting for its reply; a second tap meanwhile sends nothing.
    std::optional<int> betInFlight_;
    // The bet's request, sent again as it was while a bet on the same digit
    // has had no answer.
    ActionRequest bet_;
    // Counts bets sent, so that the second failure report of one connection
    // (an error, then its time-out) acts once.
    int betGeneration_ = 0;
    bool tornDown_ = false;
    ScreenRequests requests_;
};
