/*
 * Runs the shake draw screen: viewDidLoad builds a red field, a result label and a white tip panel
 * inside a scroll view, then asks the service for the draw counts. showInfo arms the accelerometer
 * watch. sample disarms it on the first strong shake and calls requestToYaoYiYao, which starts the
 * hand animation and sends the draw. showDraw, drawFailed or drawUnknown then take over: a good
 * answer drives startShowResultWithDelay, whose second step ends in armAfterReveal, while a
 * failure re-arms for the same token. tornDown_, drawGeneration_ and drawInFlight_ are shared by
 * these callbacks so that stale or late ones do nothing.
 */
#include "ActivityCentre/ShakeViewController.h"

#include "Base/AsynURLConnection.h"
#include "Foundation/Random.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Font.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"

#include <cmath>
#include <string>

namespace {

// Measured from the top of the screen; addScrollContent subtracts the head bar's bottom to get the
// red field's height in scroll content coordinates.
constexpr double kRedFieldBottom = 273;
constexpr double kShakeImageTop = 20;
constexpr double kResultFontSize = 16;
constexpr double kMarginPoints = 7;
constexpr double kTipTop = 10;
constexpr double kTipFontSize = 11;
constexpr double kContentBottomMargin = 10;
// updateContentSize adds this minus the scroll view's top, so the term is zero when the scroll
// view starts at this y.
constexpr double kContentTopReference = 64;
constexpr double kBounceAllowance = 1;
constexpr double kFrameCycleSeconds = 0.5;
// The hand shakes for three ticks; a reply before the end waits for it.
constexpr int kLastAnimationTick = 2;
// The value shakeImgCount_ reaches when the hand stops: it starts at 1 and gains 1 on each of
// three ticks.
constexpr int kRevealCountLimit = 4;
// The reveal first drops the white panel by this much, uncovering the result label, then lifts
// panel and label together by kPanelRisePoints; the net move is panel down 30 and label up 30.
constexpr double kPanelDropPoints = 60;
constexpr double kPanelRisePoints = 30;
constexpr kit::Color kTipBackground = kit::Color::rgb(255, 240, 240);
// Index of the tip whose "（ - 金豆）" placeholder showInfo replaces with the service's gold range.
constexpr int kGoldRangeTip = 2;

std::vector<std::string> tips()
{
    return {
        "1.每日有1次免费抽奖机会，可通过做任务获得更多抽奖机会（完成一个任务获得一次抽奖机会）；",
        "2.部分游戏 /应用包含多个任务，可获得多次抽奖机会；",
        "3.抽中金豆奖励（ - 金豆）将直接充值到用户账户中；",
        "4.该抽奖活动与苹果公司无关。",
    };
}

std::shared_ptr<const kit::Image> picture(const std::string& name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

// For example, 3 gives "抽奖次数：3".
std::string drawsText(int draws)
{
    return std::string(ShakeViewController::kDrawsTitle) + std::to_string(draws);
}

// Strict comparison: exactly ±2 g does not count as a shake.
bool beyondThreshold(double g)
{
    return g > ShakeViewController::kShakeThresholdG || g < -ShakeViewController::kShakeThresholdG;
}

kit::AnimationOptions revealOptions()
{
    return kit::AnimationOptions::BeginFromCurrentState | kit::AnimationOptions::AllowUserInteraction;
}

}

std::shared_ptr<ShakeViewController> ShakeViewController::init()
{
    return std::make_shared<ShakeViewController>();
}

// Requires the object to be owned by a shared_ptr, which init guarantees through make_shared;
// calling it from a constructor would fail.
std::shared_ptr<ShakeViewController> ShakeViewController::self()
{
    return std::static_pointer_cast<ShakeViewController>(shared_from_this());
}

void ShakeViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    // Five frames that play 1-2-3-2-1, so the hand swings out and back in each cycle.
    for (int frame : {1, 2, 3, 2, 1})
        shakeImgAry_.push_back(picture("shake" + std::to_string(frame) + ".png"));
    tipAry_ = tips();
    addHeadView();
    view()->addSubview(headView_);
    addScrollContent();
    view()->addSubview(ms_);
    requestToUserYaoYiYao();
}

void ShakeViewController::addHeadView()
{
    headView_ = HeadToolBar::create(kTitle, kBackTitle, picture("back"), picture("back_sel"), kit::Value(kDrawsTitle), kRed);
    if (const auto& back = headView_->leftBtn()) {
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn", &ShakeViewController::onClickBackBtn, kit::ControlEvents::TouchUpInside);
    }
}

void ShakeViewController::addScrollContent()
{
    const double width = ScreenMetrics::screenWidth();
    const double height = ScreenMetrics::screenHeight();
    const double top = headView_->frame().maxY();
    // The scroll view fills the screen below the head bar.
    ms_ = MScrollVIew::create({0, top, width, height - top}, 1, nullptr);
    ms_->setBounces(true);
    // One point taller than the frame, so the view can still bounce when its content fits.
    ms_->setContentSize({width, ms_->frame().height() + kBounceAllowance});

    // Lies above the content's origin, so pulling the page down shows red rather than a blank gap.
    auto bounceFill = kit::View::create({0, -height, width, height});
    bounceFill->setBackgroundColor(kRed);
    ms_->addSubview(bounceFill);
    backgroundView1_ = kit::View::create({0, 0, width, kRedFieldBottom - top});
    backgroundView1_->setBackgroundColor(kRed);
    ms_->addSubview(backgroundView1_);
    // Label and white panel both start 60 points above the red field's bottom. With the head bar
    // ending at 64, the field is 209 tall and they start at 149. The panel is added after the
    // label, so it covers the label until the reveal drops it.
    const double restY = backgroundView1_->frame().maxY() - kResultLineHeight;
    jinDouLab_ = MarvikLabel::create({0, restY, width, kResultLineHeight}, "", kit::Font::systemFont(kResultFontSize),
                                     kit::Color::white(), kit::TextAlignment::Center, 1);
    ms_->addSubview(jinDouLab_);
    backgroundView2_ = kit::View::create({0, restY, width, height - backgroundView1_->frame().height()});
    backgroundView2_->setBackgroundColor(kit::Color::white());
    ms_->addSubview(backgroundView2_);

    shakeImgView_ = kit::ImageView::create(picture("shake1"));
    const kit::Size hand = shakeImgView_->frame().size;
    shakeImgView_->setFrame({(width - hand.width) / 2, kShakeImageTop, hand.width, hand.height});
    shakeImgView_->setTag(kShakeImageTag);
    shakeImgView_->setAnimationImages(shakeImgAry_);
    shakeImgView_->setAnimationDuration(kFrameCycleSeconds);
    ms_->addSubview(shakeImgView_);

    tipView_ = UniversalTip::create({kMarginPoints, kTipTop, width - 2 * kMarginPoints, 0}, tipAry_, kTipBackground,
                                    kit::Font::systemFont(kTipFontSize), picture("dengpao_red"), "摇一摇抽奖说明：", kRed);
    backgroundView2_->addSubview(tipView_);
}

void ShakeViewController::requestToUserYaoYiYao()
{
    // The loading animation stays until the reply, a non-time-out failure or the last allowed
    // time-out lets this claim go.
    infoLoading_ = requests_.claimLoading();
    auto screen = self();
    ActivityUI::getYaoInfo().sendReadInBackground(
        [](const ServiceReply& reply) { return ActivityUI::readYaoInfo(reply); },
        requests_.guard([screen](const std::optional<ActivityUI::YaoInfo>& info) {
            // A reply, even an unreadable one, ends the run of time-outs, so a later time-out
            // starts a fresh count.
            screen->infoTimeouts_.reset();
            screen->infoLoading_.letGo();
            if (info && !screen->tornDown_)
                screen->showInfo(*info);
        }),
        requests_.guard([screen](const kit::Error& error) { screen->infoFailed(error); }));
}

void ShakeViewController::infoFailed(const kit::Error& error)
{
    if (tornDown_) {
        infoLoading_.letGo();
        return;
    }
    // Non-time-out failures end quietly with no toast; only time-outs are retried.
    if (!AsynURLConnection::isTimeout(error)) {
        infoLoading_.letGo();
        return;
    }
    if (infoTimeouts_.shouldRetryAfterTimeout()) {
        requestToUserYaoYiYao();
        return;
    }
    infoLoading_.letGo();
    StatusBar::showTipMessageWithStatus(kNetworkToast, picture("laba.png"), StatusBar::TipPosition::Bottom);
}

void ShakeViewController::showInfo(const ActivityUI::YaoInfo& info)
{
    lotteryCount_ = info.freeDraws;
    extraLotteryCount_ = info.taskDraws;
    headView_->setRightLabText(drawsText(drawsLeft()));
    tipAry_[kGoldRangeTip] = "3.抽中金豆奖励（" + info.goldRange.description() + "金豆）将直接充值到用户账户中；";
    tipView_->uploadTipContent(tipAry_, kit::Font::systemFont(kTipFontSize), kRed);
    // With no draws left, the result label is uncovered at once with the "more draws" text, and
    // isFristToZero_ is cleared so that reveal does not arm the watch.
    if (drawsLeft() >= 1) {
        if (!drawInFlight_)
            initWithMotionManager();
    } else {
        isFristToZero_ = false;
        jinDouLab_->setText(kMoreDrawsText);
        startShowResultWithDelay(0);
    }
    updateContentSize();
}

void ShakeViewController::updateContentSize()
{
    // tipView_'s maxY is in the panel's coordinates, so the panel's top is added to get a content
    // height.
    double contentHeight = backgroundView2_->frame().minY() + tipView_->frame().maxY() + kContentBottomMargin
                           + (kContentTopReference - ms_->frame().minY());
    // Short content is grown to one point past the frame, keeping the bounce as in
    // addScrollContent.
    if (contentHeight <= ms_->frame().height())
        contentHeight = ms_->frame().height() + kBounceAllowance;
    ms_->setContentSize({ScreenMetrics::screenWidth(), contentHeight});
}

void ShakeViewController::initWithMotionManager()
{
    motionManager_ = kit::MotionManager::create();
    motionManager_->setAccelerometerUpdateInterval(kUpdateIntervalSeconds);
    std::weak_ptr<ShakeViewController> weak = self();
    motionManager_->startAccelerometerUpdates([weak](const kit::Acceleration& acceleration) {
        // The weak capture keeps the running watch from holding the screen alive.
        if (auto screen = weak.lock())
            screen->sample(acceleration);
    });
}

void ShakeViewController::sample(const kit::Acceleration& acceleration)
{
    if (!motionManager_)
        return;
    if (!beyondThreshold(acceleration.x) && !beyondThreshold(acceleration.y) && !beyondThreshold(acceleration.z))
        return;
    // Dropping the manager first makes one shake one draw: the rest of the
    // burst finds no manager.
    motionManager_.reset();
    requestToYaoYiYao();
}

void ShakeViewController::putPanelsAtRest()
{
    const double width = ScreenMetrics::screenWidth();
    // Truncation puts the panels back on whole points after the fractional moves of the reveal.
    const double restY = std::trunc(backgroundView1_->frame().maxY() - kResultLineHeight);
    backgroundView2_->setFrame({0, restY, width, ScreenMetrics::screenHeight() - backgroundView1_->frame().height()});
    jinDouLab_->setFrame({0, restY, width, kResultLineHeight});
    jinDouLab_->setText("");
}

void ShakeViewController::requestToYaoYiYao()
{
    shakeImgCount_ = 1;
    putPanelsAtRest();
    startImageAnimation();
    // A token left over from an unanswered draw is reused, so the service can tell a resend from a
    // new draw.
    if (!drawToken_)
        drawToken_ = static_cast<int>(kit::Random::next() % kDrawTokenRange);
    drawInFlight_ = true;
    // Each send gets a new generation. A reply or failure from an earlier send no longer matches
    // and is dropped.
    const int generation = ++drawGeneration_;
    auto screen = self();
    const int token = *drawToken_;
    const ServiceRequest request = draw_.request(kit::Value(token), [token] { return ActivityUI::joinYaoyao(token); });
    request.sendReadInBackground(
        [](const ServiceReply& reply) { return ActivityUI::readJoinYaoyao(reply); },
        requests_.guard([screen, generation, token = draw_.token()](const ActivityUI::DrawAnswer& answer) {
            // Also dropped once the screen is torn down or the draw was already settled.
            if (screen->tornDown_ || generation != screen->drawGeneration_ || !screen->drawInFlight_)
                return;
            screen->draw_.heard(token, answer.outcome);
            if (answer.isUnknown())
                screen->drawUnknown();
            else
                screen->showDraw(answer.result);
        }),
        requests_.guard([screen, generation](const kit::Error& error) {
            if (screen->tornDown_ || generation != screen->drawGeneration_ || !screen->drawInFlight_)
                return;
            screen->drawFailed(error);
        }));
}

void ShakeViewController::showDraw(const std::optional<ActivityUI::YaoDraw>& draw)
{
    drawInFlight_ = false;
    // The draw is settled, so the next shake draws a fresh token.
    drawToken_.reset();
    if (draw) {
        lotteryCount_ = draw->freeDraws;
        extraLotteryCount_ = draw->taskDraws;
        headView_->setRightLabText(drawsText(drawsLeft()));
        jinDouLab_->setText(draw->gold > 0 ? "恭喜摇中 " + std::to_string(draw->gold) + "金豆" : kMoreDrawsText);
    } else {
        jinDouLab_->setText(kMoreDrawsText);
    }
    // Lets the hand finish its 1.5 seconds before the reveal. A reply after one tick finds the
    // count at 2 and waits (4 − 2) × 0.5 = 1 second. A reply after the hand stopped finds 4 and
    // waits none.
    startShowResultWithDelay(shakeImgCount_ < kRevealCountLimit ? (kRevealCountLimit - shakeImgCount_) * kAnimationTickSeconds
                                                                : 0);
}

void ShakeViewController::drawFailed(const kit::Error& error)
{
    // The draw may or may not have reached the service: the next shake
    // sends the same token, which the service answers without a second draw.
    rearmForTheSameDraw();
    if (AsynURLConnection::isTimeout(error))
        StatusBar::showTipMessageWithStatus(kNetworkToast, picture("laba.png"), StatusBar::TipPosition::Bottom);
}

void ShakeViewController::drawUnknown()
{
    // A reply that could not be read says no more than a time-out.
    rearmForTheSameDraw();
    ActionNotice::tellUnknown();
}

void ShakeViewController::rearmForTheSameDraw()
{
    drawInFlight_ = false;
    // drawToken_ is left set, so the re-armed watch resends the same draw.
    stopImageAnimation();
    initWithMotionManager();
}

void ShakeViewController::startImageAnimation()
{
    shakeImgView_->startAnimating();
    // The old timer is invalidated first so only one timer advances shakeImgCount_.
    if (timer_)
        timer_->invalidate();
    std::weak_ptr<ShakeViewController> weak = self();
    timer_ = kit::Timer::create(kAnimationTickSeconds, true, [weak](kit::Timer&) {
        if (auto screen = weak.lock())
            screen->shakeImgTimer();
    });
    kit::RunLoop::main().addTimer(timer_, kit::Mode::Default);
}

void ShakeViewController::shakeImgTimer()
{
    // Post-increment: ticks leave the count at 2 and 3, and the third tick finds 3, stops the hand
    // and leaves 4.
    if (shakeImgCount_++ > kLastAnimationTick)
        stopImageAnimation();
}

void ShakeViewController::stopImageAnimation()
{
    if (shakeImgView_)
        shakeImgView_->stopAnimating();
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void ShakeViewController::startShowResultWithDelay(double delaySeconds)
{
    // The panels' animations hold their blocks; weak references keep them
    // from holding the screen that holds the panels.
    std::weak_ptr<ShakeViewController> weak = self();
    kit::View::animate(
        kRevealStepSeconds, delaySeconds, revealOptions(),
        [weak] {
            // Each step checks tornDown_ because the animation can finish after viewDidDisappear
            // has released the panels.
            if (auto screen = weak.lock(); screen && !screen->tornDown_)
                screen->movePanels({screen->backgroundView2_}, kPanelDropPoints);
        },
        [weak](bool) {
            auto screen = weak.lock();
            if (!screen || screen->tornDown_)
                return;
            kit::View::animate(
                kRevealStepSeconds, 0, revealOptions(),
                [weak] {
                    if (auto screen = weak.lock(); screen && !screen->tornDown_)
                        screen->movePanels({screen->backgroundView2_, screen->jinDouLab_}, -kPanelRisePoints);
                },
                [weak](bool) {
                    if (auto screen = weak.lock(); screen && !screen->tornDown_)
                        screen->armAfterReveal();
                });
        });
}

void ShakeViewController::movePanels(const std::vector<std::shared_ptr<kit::View>>& panels, double dy)
{
    for (const auto& panel : panels) {
        auto frame = panel->frame();
        frame.origin.y += dy;
        panel->setFrame(frame);
    }
}

void ShakeViewController::armAfterReveal()
{
    // Nothing to do if a shake already re-armed the watch or sent another draw during the reveal.
    if (isArmed() || drawInFlight_)
        return;
    if (drawsLeft() >= 1) {
        initWithMotionManager();
    } else if (isFristToZero_) {
        isFristToZero_ = false;
        initWithMotionManager();
    }
}

void ShakeViewController::onClickBackBtn(kit::Control& sender)
{
    // Only the head bar's back button, tagged in addHeadView, pops the screen.
    if (sender.tag() != kBackButtonTag)
        return;
    if (const auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void ShakeViewController::didReceiveMemoryWarning()
{
    // The watch costs little and is the screen's only input: it keeps
    // running, so the screen never turns deaf while it shows.
}

void ShakeViewController::willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent)
{
    // A null parent means removal from the navigation controller; ending the requests makes late
    // replies and failures do nothing.
    if (!parent)
        requests_.end();
}

void ShakeViewController::viewDidDisappear(bool)
{
    // Set first, so replies and animation steps that arrive later find the screen torn down before
    // touching the released views.
    tornDown_ = true;
    if (motionManager_)
        motionManager_->stopAccelerometerUpdates();
    motionManager_.reset();
    stopImageAnimation();
    if (ms_)
        ms_->removeFromSuperview();
    if (headView_)
        headView_->removeFromSuperview();
    backgroundView1_.reset();
    backgroundView2_.reset();
    jinDouLab_.reset();
    shakeImgView_.reset();
    tipView_.reset();
    headView_.reset();
    ms_.reset();
    shakeImgAry_.clear();
    tipAry_.clear();
}
