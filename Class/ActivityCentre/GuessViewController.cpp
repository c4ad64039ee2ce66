/*
 * Builds the guess screen from top to bottom in viewDidLoad, each step placing its views below the
 * frame of the one before, and then asks for the info. The info reply fills a Guess that drives
 * the labels, the countdown, the state of the digit grid and the tips. A digit tap records
 * localBetsNum_ and highlights that digit. betsAction checks the choice and the known balance
 * before requestToBets, whose reply marks the digit as bet, fetches the info again, or reports an
 * unknown outcome. Every reply, timer and animation callback tests tornDown_ before it touches a
 * view, because viewDidDisappear releases all of them.
 */
#include "ActivityCentre/GuessViewController.h"

#include "Base/AsynURLConnection.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Font.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/MarvikButton.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "UI/AlertView.h"
#include "UI/GestureRecognizer.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TapGestureRecognizer.h"
#include "Wire/BeanBalance.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

constexpr double kOrangeFieldBottom = 213;
constexpr double kPrizeRightMargin = 7;
constexpr double kPoolAboveBallCentre = 15;
constexpr double kPoolLineHeight = 24;
constexpr double kPoolFontSize = 20;
constexpr double kRemainGap = 10;
constexpr double kRemainWidth = 180;
constexpr double kCountdownLineHeight = 15;
constexpr double kCountdownFontSize = 11;
constexpr double kTimeLabGap = 3;
constexpr double kTimeLabWidth = 100;
constexpr double kClosedNarrowing = 10;
constexpr double kJoinNumGap = 3;
constexpr int kDigitColumns = 5;
constexpr double kDigitLeft = 32;
constexpr double kDigitTopGap = 9;
constexpr double kDigitColumnStep = 53;
constexpr double kDigitRowStep = 46;
constexpr kit::Size kDigitSize{46, 40};
constexpr double kDigitFontSize = 26;
constexpr double kMarginPoints = 7;
constexpr double kBetsButtonTopGap = 104;
constexpr double kBetsButtonHeight = 40;
constexpr double kBetsFontSize = 16;
constexpr double kTipGap = 10;
constexpr double kTipFontSize = 11;
constexpr double kContentBottomMargin = 10;
constexpr double kContentTopReference = 64;
constexpr double kBounceAllowance = 1;
constexpr double kLastDrawRightMargin = 17;
constexpr double kLastDrawExtraWidth = 10;
constexpr double kBarPieceHeight = 44;
constexpr kit::Color kDeepRed = kit::Color::rgb(195, 25, 26);
constexpr kit::Color kCountdownRed = kit::Color::rgb(239, 86, 104);
constexpr kit::Color kLightGreen = kit::Color::rgb(160, 210, 90);
constexpr kit::Color kIdleGrey = kit::Color::rgb(230, 230, 230);
constexpr kit::Color kLastDrawHighlight = kit::Color::rgb(249, 205, 121);
constexpr kit::Color kTipBackground = kit::Color::rgb(255, 250, 230);
// The rules whose figures come with the info.
constexpr std::size_t kGoldLimitTip = 0;
constexpr std::size_t kBetsGoldTip = 1;

// Rules 1 and 2 leave a gap that showInfo fills with the limit and the cost. They must stay at the
// indices kGoldLimitTip and kBetsGoldTip, so this order must not change.
std::vector<std::string> tips()
{
    return {
        "1.账户金豆余额大于  即可参与竞猜；",
        "2.每轮从0-9之间选一个号码进行押注，押注需花费  金豆；",
        "3.开奖号码为当天福彩3D开奖的最后一位；",
        "猜中奖金=奖池金豆/2/中奖人数；",
        "4.该竞猜活动与苹果公司无关。",
    };
}

// Every picture is loaded at the scale of the main screen.
std::shared_ptr<const kit::Image> picture(const std::string& name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

std::shared_ptr<kit::ImageView> pictureView(const std::string& name)
{
    return kit::ImageView::create(picture(name));
}

void showToast(const std::string& text)
{
    StatusBar::showTipMessageWithStatus(text, picture("laba.png"), StatusBar::TipPosition::Bottom);
}

kit::Font tipFont()
{
    return kit::Font::systemFont(kTipFontSize);
}

}

std::shared_ptr<GuessViewController> GuessViewController::init()
{
    return std::make_shared<GuessViewController>();
}

std::shared_ptr<GuessViewController> GuessViewController::self()
{
    // Works only once a shared_ptr owns the controller, as init arranges, so it cannot run from
    // the constructor.
    return std::static_pointer_cast<GuessViewController>(shared_from_this());
}

std::string GuessViewController::ownNumberText(int digit)
{
    return "您本轮投注的号码：" + std::to_string(digit);
}

void GuessViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    tipAry_ = tips();
    // The head bar must exist before addScrollContent, which starts the scroll view at the bar's
    // bottom edge; tipAry_ must be set before addTipView reads it.
    addHeadView();
    view()->addSubview(headView_);
    addScrollContent();
    view()->addSubview(ms_);
    // Only this first request claims the loading animation (see isFrist_).
    requestToGetGuessMessage();
}

void GuessViewController::addHeadView()
{
    // The right button starts with only kLastDrawTitle; placeLastDrawButton adds the result and
    // resizes it once the info arrives.
    headView_ = HeadToolBar::create(kTitle, kBackTitle, picture("back"), picture("back_sel"), kLastDrawTitle, nullptr,
                                    ColorChangeTo::createImageWithColor(kLastDrawHighlight), kOrange);
    if (const auto& back = headView_->leftBtn()) {
        // The tag is what onClickBackBtn checks before it pops.
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn", &GuessViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    if (const auto& lastDraw = headView_->rightBtn())
        lastDraw->addTarget(self(), "showAlertView", &GuessViewController::showAlertView,
                            kit::ControlEvents::TouchUpInside);
}

void GuessViewController::addScrollContent()
{
    const double width = ScreenMetrics::screenWidth();
    const double height = ScreenMetrics::screenHeight();
    const double top = headView_->frame().maxY();
    // The scroll view starts below the head bar and fills the rest of the screen.
    ms_ = MScrollVIew::create({0, top, width, height - top}, 1, nullptr);
    ms_->setBounces(true);
    ms_->setScrollEnabled(true);

    // A screen-tall orange view above the content's origin fills the gap that opens when the
    // content is pulled down past its top.
    auto bounceFill = kit::View::create({0, -height, width, height});
    bounceFill->setBackgroundColor(kOrange);
    ms_->addSubview(bounceFill);
    // The orange ends at y 213 on the screen, not in the content, so the scroll view's top is
    // subtracted: with the bar ending at 64 the field is 149 tall.
    auto orangeField = kit::View::create({0, 0, width, kOrangeFieldBottom - top});
    orangeField->setBackgroundColor(kOrange);
    ms_->addSubview(orangeField);

    auto ball = pictureView("ball");
    const kit::Size ballSize = ball->frame().size;
    ball->setFrame({(width - ballSize.width) / 2, 0, ballSize.width, ballSize.height});
    ms_->addSubview(ball);

    winPrizeImgView_ = pictureView("prize_defult");
    const kit::Size prizeSize = winPrizeImgView_->frame().size;
    winPrizeImgView_->setFrame(
        {width - kPrizeRightMargin - prizeSize.width, ball->frame().minY(), prizeSize.width, prizeSize.height});
    winPrizeImgView_->setUserInteractionEnabled(true);
    // The tap closure holds only a weak reference and does nothing once the screen is gone.
    std::weak_ptr<GuessViewController> weak = self();
    auto tap = kit::TapGestureRecognizer::create();
    tap->addTarget(self(), [weak](kit::GestureRecognizer&) {
        if (auto screen = weak.lock())
            screen->showAlertView();
    });
    kit::GestureRecognizer::addToView(tap, winPrizeImgView_);
    ms_->addSubview(winPrizeImgView_);

    // The pool number starts 15 points above the ball's centre, and the "金豆" line sits directly
    // under it, both as wide as the ball.
    addPoolLabels(ball->frame());
    auto base = pictureView("base");
    const kit::Size baseSize = base->frame().size;
    base->setFrame({(width - baseSize.width) / 2, ball->frame().maxY(), baseSize.width, baseSize.height});
    ms_->addSubview(base);
    addCountdownLabels(base->frame().maxY());
    addDigitButtons();
    addBetsButton();
    addTipView();
}

void GuessViewController::addPoolLabels(const kit::Rect& ball)
{
    jindouNumLab_ = MarvikLabel::create({ball.minX(), ball.center().y - kPoolAboveBallCentre, ball.width(),
                                         kPoolLineHeight},
                                        "", kit::Font::boldSystemFont(kPoolFontSize), kDeepRed,
                                        kit::TextAlignment::Center, 1);
    ms_->addSubview(jindouNumLab_);
    auto beanUnit = MarvikLabel::create({ball.minX(), jindouNumLab_->frame().maxY(), ball.width(), kPoolLineHeight},
                                        "金豆", kit::Font::systemFont(kPoolFontSize), kDeepRed,
                                        kit::TextAlignment::Center, 1);
    ms_->addSubview(beanUnit);
}

void GuessViewController::addCountdownLabels(double baseBottom)
{
    // The remaining-time caption is right-aligned in a fixed 180-point column from the left edge,
    // and timeLab_ starts 3 points after it, so the two read as one line.
    remainLab_ = MarvikLabel::create({0, baseBottom + kRemainGap, kRemainWidth, kCountdownLineHeight}, kRemainText,
                                     kit::Font::boldSystemFont(kCountdownFontSize), kDarkGrey,
                                     kit::TextAlignment::Right, 1);
    ms_->addSubview(remainLab_);
    timeLab_ = MarvikLabel::create({remainLab_->frame().maxX() + kTimeLabGap, remainLab_->frame().minY(),
                                    kTimeLabWidth, kCountdownLineHeight},
                                   "", kit::Font::boldSystemFont(kCountdownFontSize), kCountdownRed,
                                   kit::TextAlignment::Left, 1);
    ms_->addSubview(timeLab_);
    joinNumLab_ = MarvikLabel::create({0, remainLab_->frame().maxY() + kJoinNumGap, ScreenMetrics::screenWidth(), kCountdownLineHeight}, "",
                                      kit::Font::boldSystemFont(kCountdownFontSize), kDarkGrey,
                                      kit::TextAlignment::Center, 1);
    ms_->addSubview(joinNumLab_);
}

void GuessViewController::addDigitButtons()
{
    // The ten digits form two rows of five. Digit 7 has row 1 and column 2, so it sits at x 32 +
    // 2·53 = 138 and y top + 46.
    const double top = joinNumLab_->frame().maxY() + kDigitTopGap;
    const auto normal = picture("guessNum_normal");
    const auto selected = picture("guessNum_selected");
    for (int digit = 0; digit < kDigitCount; ++digit) {
        const int row = digit / kDigitColumns;
        const int column = digit % kDigitColumns;
        auto button = MarvikButton::create({kDigitLeft + kDigitColumnStep * column, top + kDigitRowStep * row,
                                            kDigitSize.width, kDigitSize.height},
                                           std::to_string(digit), kit::Color::white(),
                                           kit::Font::boldSystemFont(kDigitFontSize), nullptr, normal);
        button->setBackgroundImage(normal, kit::ControlState::Disabled);
        button->setBackgroundImage(selected, kit::ControlState::Highlighted);
        button->setTitleColor(kDarkGrey, kit::ControlState::Highlighted);
        // The tag doubles as the index into btnAry_ in the choice and disable paths, so buttons
        // must be pushed in digit order.
        button->setTag(digit);
        // Digits stay disabled until an info reply shows that the user has not bet.
        button->setEnabled(false);
        button->addTarget(self(), "chooseNumAction", &GuessViewController::chooseNumAction,
                          kit::ControlEvents::TouchUpInside);
        // A touch that lifts outside the button goes to chooseNumAction2, which reads the choice
        // again from the highlights.
        button->addTarget(self(), "chooseNumAction2", &GuessViewController::chooseNumAction2,
                          kit::ControlEvents::TouchUpOutside);
        ms_->addSubview(button);
        btnAry_.push_back(std::move(button));
    }
}

void GuessViewController::addBetsButton()
{
    const double width = ScreenMetrics::screenWidth();
    // The second digit row ends at joinNum bottom + 9 + 46 + 40 = +95, so 104 leaves a 9-point gap
    // above this button.
    betsBtn_ = MarvikButton::create({kMarginPoints, joinNumLab_->frame().maxY() + kBetsButtonTopGap,
                                     width - 2 * kMarginPoints, kBetsButtonHeight},
                                    kChoosePrompt, kit::Color::white(), kit::Font::systemFont(kBetsFontSize), nullptr,
                                    ColorChangeTo::createImageWithColor(kGreen));
    // Disabled looks the same green as normal until markOwnNumber gives the disabled state a grey
    // look with a message.
    betsBtn_->setBackgroundImage(ColorChangeTo::createImageWithColor(kGreen), kit::ControlState::Disabled);
    betsBtn_->setBackgroundImage(ColorChangeTo::createImageWithColor(kLightGreen), kit::ControlState::Highlighted);
    betsBtn_->addTarget(self(), "betsAction", &GuessViewController::betsAction, kit::ControlEvents::TouchUpInside);
    betsBtn_->setEnabled(false);
    ms_->addSubview(betsBtn_);
}

void GuessViewController::addTipView()
{
    const double width = ScreenMetrics::screenWidth();
    tipView_ = UniversalTip::create({kMarginPoints, betsBtn_->frame().maxY() + kTipGap, width - 2 * kMarginPoints, 0},
                                    tipAry_, kTipBackground, tipFont(), picture("dengpao_orange"), "竞猜说明：",
                                    kOrange);
    ms_->addSubview(tipView_);
}

void GuessViewController::requestToGetGuessMessage()
{
    LoadingClaim loading;
    // exchange returns the old flag and clears it, so later calls (a refused bet's refetch) send
    // with an unclaimed LoadingClaim.
    if (std::exchange(isFrist_, false))
        loading = requests_.claimLoading();
    // The shared_ptr lets the retries and both callbacks hold one claim, which is released by
    // whichever ends the request.
    askForInfo(std::make_shared<LoadingClaim>(std::move(loading)));
}

void GuessViewController::askForInfo(const std::shared_ptr<LoadingClaim>& loading)
{
    auto screen = self();
    // The reply is read off the main thread; both callbacks go through requests_.guard so
    // requests_.end() can cut them off.
    ActivityUI::getGuessGoldInfo().sendReadInBackground(
        [](const ServiceReply& reply) { return ActivityUI::readGuessGoldInfo(reply); },
        requests_.guard([screen, loading](const std::optional<ActivityUI::GuessInfo>& info) {
            // Any answer resets the retry allowance, so a later time-out gets the full allowance
            // again. An unreadable reply (nullopt) still releases the loading but shows nothing.
            screen->infoTimeouts_.reset();
            loading->letGo();
            if (info && !screen->tornDown_)
                screen->showInfo(*info);
        }),
        requests_.guard([screen, loading](const kit::Error& error) { screen->infoFailed(error, loading); }));
}

void GuessViewController::infoFailed(const kit::Error& error, const std::shared_ptr<LoadingClaim>& loading)
{
    const bool timedOut = AsynURLConnection::isTimeout(error);
    // Only a time-out is retried, while TimeoutRetry allows it and with the same claim, so the
    // animation runs on. Any other error leaves the screen with its last info.
    if (!tornDown_ && timedOut && infoTimeouts_.shouldRetryAfterTimeout()) {
        askForInfo(loading);
        return;
    }
    loading->letGo();
}

void GuessViewController::showInfo(const ActivityUI::GuessInfo& info)
{
    // The reply's names map onto Guess's fields: betsGold is the cost per bet, pool is the total,
    // secondsLeft is the countdown and bet is the user's digit.
    guess_ = Guess::initWithLastMessage(info.lastPeriod, info.goldLimit, info.betsGold, info.pool, info.players,
                                        info.secondsLeft, info.bet);
    timeToCountdown(guess_->guess_time());
    jindouNumLab_->setText(std::to_string(guess_->guess_goldAllNum()));
    joinNumLab_->setText(std::to_string(guess_->guess_personNum()) + "人参与");
    placeLastDrawButton();
    changePrizeImg(guess_->lastBets(), guess_->lastResult());
    // Without a bet, the grid and the bet button open even at 0 seconds left; the first tick's
    // close, posted right after, disables them again.
    if (guess_->guess_betsNum() == Guess::kNoBet) {
        for (const auto& button : btnAry_)
            button->setEnabled(true);
        betsBtn_->setEnabled(true);
    } else {
        setButtonUnEnableWithoutBetsButton(guess_->guess_betsNum());
        markOwnNumber(ownNumberText(guess_->guess_betsNum()));
    }
    // Rebuilds the two rules that carry figures, then lays the tips out again so that their new
    // height reaches updateContentSize.
    tipAry_[kGoldLimitTip] = "1.账户金豆余额大于" + std::to_string(guess_->guess_goldLimit()) + "即可参与竞猜；";
    tipAry_[kBetsGoldTip] =
        "2.每轮从0-9之间选一个号码进行押注，押注需花费" + std::to_string(guess_->guess_goldNum()) + "金豆；";
    tipView_->uploadTipContent(tipAry_, tipFont(), kOrange);
    updateContentSize();
}

void GuessViewController::placeLastDrawButton()
{
    const auto& lastDraw = headView_->rightBtn();
    if (!lastDraw)
        return;
    // The result text is appended, and the button is sized to fit and pinned 17 points from the
    // right. On a 375-wide screen a 120-point fit gives x 238 and width 130.
    lastDraw->setTitle(kLastDrawTitle + guess_->lastResultText(), kit::ControlState::Normal);
    lastDraw->sizeToFit();
    const double width = lastDraw->frame().width();
    lastDraw->setFrame({ScreenMetrics::screenWidth() - width - kLastDrawRightMargin, lastDraw->frame().minY(),
                        width + kLastDrawExtraWidth, kBarPieceHeight});
}

void GuessViewController::updateContentSize()
{
    // The term in brackets adds nothing when the scroll view starts at 64.
    double contentHeight =
        tipView_->frame().maxY() + kContentBottomMargin + (kContentTopReference - ms_->frame().minY());
    // Content that fits is made one point taller than the view, so the view can still scroll and
    // bounce; for a 603-point view the height becomes 604.
    if (contentHeight <= ms_->frame().height())
        contentHeight = ms_->frame().height() + kBounceAllowance;
    ms_->setContentSize({ScreenMetrics::screenWidth(), contentHeight});
}

void GuessViewController::timeToCountdown(double seconds)
{
    // One countdown at a time: a later info reply replaces the running one,
    // so no two write the label with their own counts.
    if (countdown_)
        countdown_->cancel();
    std::weak_ptr<GuessViewController> weak = self();
    countdown_ = GuessCountdown::start(
        seconds,
        [weak](int secondsLeft) {
            if (auto screen = weak.lock(); screen && !screen->tornDown_)
                screen->timeLab_->setText(GuessCountdown::text(secondsLeft));
        },
        [weak] {
            if (auto screen = weak.lock(); screen && !screen->tornDown_)
                screen->closeBetting();
        });
}

void GuessViewController::closeBetting()
{
    remainLab_->setText(kClosedText);
    // Narrowed from its first width, so that a second close (a later info
    // reply of a closed period) leaves it where the first put it.
    const kit::Rect remain = remainLab_->frame();
    // The width is computed from kRemainWidth rather than the current frame, which gives 170 on
    // every close.
    remainLab_->setFrame({remain.minX(), remain.minY(), kRemainWidth - kClosedNarrowing, remain.height()});
    timeLab_->setText(kWaitingText);
    const kit::Rect time = timeLab_->frame();
    // timeLab_ moves to the narrowed caption's edge with no gap.
    timeLab_->setFrame({remainLab_->frame().maxX(), time.minY(), time.width(), time.height()});
    // Only when the user has not bet: the grid is disabled without an own mark, and the button
    // says so. With a bet, the marks made by showInfo stay.
    if (guess_ && guess_->guess_betsNum() == Guess::kNoBet) {
        markOwnNumber(kNoBetThisPeriod);
        setButtonUnEnableWithoutBetsButton(Guess::kNoBet);
    }
    betsBtn_->setEnabled(false);
}

void GuessViewController::markOwnNumber(const std::string& title)
{
    // The disabled state gets a grey background and green text, so the disabled button reads as a
    // message rather than a greyed action.
    betsBtn_->setBackgroundImage(ColorChangeTo::createImageWithColor(kIdleGrey), kit::ControlState::Disabled);
    betsBtn_->setTitleColor(kGreen, kit::ControlState::Disabled);
    betsBtn_->setTitle(title, kit::ControlState::Disabled);
    betsBtn_->setEnabled(false);
}

void GuessViewController::chooseNumAction(kit::Control& sender)
{
    localBetsNum_ = sender.tag();
    if (sender.tag() < 0 || sender.tag() >= kDigitCount)
        return;
    // The control ends its own highlight as the touch lifts; the choice is
    // highlighted one turn later, after that.
    std::weak_ptr<GuessViewController> weak = self();
    // The tag was checked against kDigitCount above, so it indexes btnAry_ directly.
    std::weak_ptr<kit::Button> button = btnAry_[static_cast<std::size_t>(sender.tag())];
    kit::RunLoop::main().perform([weak, button] {
        auto screen = weak.lock();
        auto chosen = button.lock();
        if (screen && chosen && !screen->tornDown_)
            screen->setButtonHight(chosen);
    });
}

void GuessViewController::setButtonHight(const std::shared_ptr<kit::Button>& button)
{
    // Only one digit stays highlighted: the previous one is cleared. The starting -1 fails the
    // range test, so there is nothing to clear on the first choice.
    if (button->tag() != oldBtnTag_) {
        if (oldBtnTag_ >= 0 && oldBtnTag_ < kDigitCount)
            btnAry_[static_cast<std::size_t>(oldBtnTag_)]->setHighlighted(false);
        oldBtnTag_ = button->tag();
    }
    betsBtn_->setTitle(kBetOnChosen, kit::ControlState::Normal);
    button->setHighlighted(true);
}

void GuessViewController::chooseNumAction2(kit::Control&)
{
    localBetsNum_ = Guess::kNoBet;
    // The first button still highlighted becomes the choice; with none, the choice is cleared and
    // the prompt returns.
    for (const auto& button : btnAry_) {
        if (button->isHighlighted()) {
            localBetsNum_ = button->tag();
            break;
        }
    }
    if (localBetsNum_ == Guess::kNoBet)
        betsBtn_->setTitle(kChoosePrompt, kit::ControlState::Normal);
}

void GuessViewController::setButtonUnEnableWithoutBetsButton(int digit)
{
    for (const auto& button : btnAry_) {
        // A highlighted button would show its highlighted look over the
        // disabled one; the bet digit must show its own mark.
        button->setHighlighted(false);
        button->setEnabled(false);
    }
    // kNoBet ends here after disabling everything, so a closed period without a bet marks no
    // digit.
    if (digit < 0 || digit >= kDigitCount)
        return;
    const auto& own = btnAry_[static_cast<std::size_t>(digit)];
    // The bet digit's disabled look copies the highlighted choice: the selected image with a dark
    // grey title.
    own->setBackgroundImage(picture("guessNum_selected"), kit::ControlState::Disabled);
    own->setTitleColor(kDarkGrey, kit::ControlState::Disabled);
}

void GuessViewController::changePrizeImg(int lastBets, int lastResult)
{
    // Kept in a member because the fade-out's completion reads it later; this is the same test as
    // Guess::lastPeriodWon.
    isWin_ = lastBets != Guess::kNoBet && lastBets == lastResult;
    std::weak_ptr<GuessViewController> weak = self();
    kit::View::animate(
        kFadeOutSeconds,
        [weak] {
            if (auto screen = weak.lock(); screen && !screen->tornDown_)
                screen->winPrizeImgView_->setAlpha(screen->winPrizeImgView_->alpha() - 1);
        },
        [weak](bool) {
            auto screen = weak.lock();
            if (!screen || screen->tornDown_)
                return;
            screen->winPrizeImgView_->setImage(picture(screen->isWin_ ? "prize_win" : "prize_unwin"));
            kit::View::animate(kFadeInSeconds, [weak] {
                if (auto screen = weak.lock(); screen && !screen->tornDown_)
                    screen->winPrizeImgView_->setAlpha(1);
            });
        });
}

void GuessViewController::showAlertView()
{
    // Nothing is shown before the first info reply.
    if (!guess_)
        return;
    kit::AlertView::create(kDetailsTitle, guess_->lastPeriodDetails(), {}, std::string(kDetailsButton))->show();
}

void GuessViewController::betsAction()
{
    // A tap during a bet in flight sends nothing.
    if (!guess_ || betInFlight_)
        return;
    if (localBetsNum_ == Guess::kNoBet) {
        showToast(kChooseFirstToast);
        return;
    }
    // Until a balance has come from the service the limit is the service's
    // own to check: a new user who opens the game first is not short.
    const auto balance = BeanBalance::beans();
    // The balance must be strictly above the limit: with a limit of 100, a balance of 100 gets the
    // toast.
    if (balance && *balance <= guess_->guess_goldLimit()) {
        showToast("金豆需大于" + std::to_string(guess_->guess_goldLimit()) + "才能投注");
        return;
    }
    requestToBets(localBetsNum_);
}

void GuessViewController::requestToBets(int digit)
{
    // Each bet claims the loading animation for itself, even when an info request holds one too.
    const auto loading = std::make_shared<LoadingClaim>(requests_.claimLoading());
    betInFlight_ = digit;
    // The generation tells this bet's callbacks apart from those of a later bet.
    const int generation = ++betGeneration_;
    auto screen = self();
    const ServiceRequest request =
        bet_.request(kit::Value(digit), [digit] { return ActivityUI::joinGuessGold(digit); });
    request.sendReadInBackground(
        [](const ServiceReply& reply) { return ActivityUI::readJoinGuessGold(reply); },
        requests_.guard([screen, digit, generation, loading, token = bet_.token()](const ActionAnswer<>& answer) {
            // The answer is reported to bet_ before the torn-down check, so the request's record
            // is updated even after the screen is gone.
            screen->bet_.heard(token, answer.outcome);
            loading->letGo();
            // A late reply of an older bet must not clear the in-flight mark of a newer one.
            if (generation == screen->betGeneration_)
                screen->betInFlight_.reset();
            if (screen->tornDown_)
                return;
            switch (answer.outcome) {
            case ActionOutcome::Done:
                screen->showBetAccepted(digit);
                return;
            case ActionOutcome::Refused:
                screen->showBetRefused();
                return;
            case ActionOutcome::Unknown:
                // The same digit bet again is this bet again.
                ActionNotice::tellUnknown();
                return;
            }
        }),
        requests_.guard([screen, generation, loading](const kit::Error&) {
            // An error arriving after the reply, or a second report of this bet, is ignored.
            if (generation != screen->betGeneration_ || !screen->betInFlight_)
                return;
            screen->betInFlight_.reset();
            screen->betFailed(loading);
        }));
}

void GuessViewController::showBetAccepted(int digit)
{
    // A late acceptance of a bet the info already shows changes nothing:
    // the players were counted there.
    if (!guess_ || guess_->guess_betsNum() != Guess::kNoBet)
        return;
    setButtonUnEnableWithoutBetsButton(digit);
    guess_->setGuess_betsNum(digit);
    // The player count goes up by one locally because the info's count did not yet include this
    // bet; the check above keeps a repeat from counting twice.
    joinNumLab_->setText(std::to_string(guess_->guess_personNum() + 1) + "人参与");
    markOwnNumber(ownNumberText(digit));
}

void GuessViewController::showBetRefused()
{
    // The info is fetched again without the loading animation, and the choice is cleared, so the
    // next tap on the bet button prompts for a digit.
    requestToGetGuessMessage();
    localBetsNum_ = Guess::kNoBet;
    showToast(kBetFailedToast);
}

void GuessViewController::betFailed(const std::shared_ptr<LoadingClaim>& loading)
{
    // The bet may have reached the service: rather than bet again, ask for
    // the info, whose "Bets" shows the bet if it was taken. The bet's claim
    // on the loading animation passes to that request and goes with its
    // reply; a late reply of the bet lets go nothing of it.
    if (tornDown_) {
        loading->letGo();
        return;
    }
    askForInfo(std::make_shared<LoadingClaim>(std::move(*loading)));
}

void GuessViewController::onClickBackBtn(kit::Control& sender)
{
    // Only the back button may pop the screen.
    if (sender.tag() != kBackButtonTag)
        return;
    if (const auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void GuessViewController::willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent)
{
    // A null parent means the screen is leaving its container, which is the point where pending
    // requests are ended.
    if (!parent)
        requests_.end();
}

void GuessViewController::viewDidDisappear(bool)
{
    // Set first, so that any callback already posted sees it before it touches a view released
    // below.
    tornDown_ = true;
    if (countdown_)
        countdown_->cancel();
    countdown_.reset();
    for (const auto& button : btnAry_)
        button->removeFromSuperview();
    for (const auto& view : std::initializer_list<std::shared_ptr<kit::View>>{
             jindouNumLab_, remainLab_, timeLab_, joinNumLab_, betsBtn_, winPrizeImgView_, tipView_, ms_, headView_}) {
        if (view)
            view->removeFromSuperview();
    }
    jindouNumLab_.reset();
    remainLab_.reset();
    timeLab_.reset();
    joinNumLab_.reset();
    betsBtn_.reset();
    winPrizeImgView_.reset();
    tipView_.reset();
    ms_.reset();
    headView_.reset();
    btnAry_.clear();
    tipAry_.clear();
    // Without guess_, showAlertView and betsAction return at once.
    guess_.reset();
}
