/*
 * Runs the scratch-card screen. It builds the head bar and a scroll view holding the prize table,
 * a level label under the scratch card, a button and the tips. After loading, it asks the service
 * for the game state, and showInfo fills the prizes and chances and turns on scratching if chances
 * remain. The card reports its touched share through mdScratchImageView. Past kClaimShare, the
 * screen sends one claim carrying the card's token. A paid claim removes the card and prepares
 * nextCard_, which the button later swaps into place. tornDown_, set when the view disappears,
 * keeps late replies away from the released views, and requests_ is ended when the controller
 * leaves its parent.
 */
#include "ActivityCentre/ScratchViewController.h"

#include "Foundation/Random.h"
#include "Graphics/Font.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/MarvikButton.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"

#include <string>

namespace {

constexpr double kPurpleFieldHeight = 213;
constexpr double kUpperBackgroundTop = 10;
constexpr kit::Rect kPrizeTableFrame{70, 71, 185, 90};
constexpr double kLevelFontSize = 30;
constexpr kit::Color kLevelColor = kit::Color::rgb(239, 86, 104);
constexpr double kMarginPoints = 7;
constexpr double kButtonGapBelowCard = 48;
constexpr double kButtonHeight = 40;
constexpr double kButtonFontSize = 16;
constexpr double kTipGap = 10;
constexpr double kTipFontSize = 11;
constexpr double kContentBottomMargin = 10;
constexpr double kContentTopReference = 64;
constexpr double kBounceAllowance = 1;
constexpr kit::Color kGreen = kit::Color::rgb(112, 166, 35);
constexpr kit::Color kLightGreen = kit::Color::rgb(160, 210, 90);
constexpr kit::Color kIdleGrey = kit::Color::rgb(240, 240, 240);
constexpr kit::Color kTipBackground = kit::Color::rgb(240, 240, 255);

const std::vector<std::string>& tips()
{
    static const std::vector<std::string> lines = {
        "1.邀请一个有效用户（做过任务的用户视为有效用户）可获得一次刮奖机会；",
        "2.中奖概率为100%，邀请用户越多，获得刮奖次数越多；",
        "3.该刮奖活动与苹果公司无关。",
    };
    return lines;
}

std::shared_ptr<const kit::Image> picture(const char* name)
{
    // Loads pictures at the main screen's scale, so their point sizes match the layout.
    return kit::Image::named(name, kit::Screen::main().scale());
}

std::string chancesText(int chances)
{
    return std::string(ScratchViewController::kChancesTitle) + std::to_string(chances);
}

}

std::shared_ptr<ScratchViewController> ScratchViewController::init()
{
    return std::make_shared<ScratchViewController>();
}

std::shared_ptr<ScratchViewController> ScratchViewController::self()
{
    // shared_from_this requires the controller to be owned by a shared_ptr, which is why it is
    // made through init.
    return std::static_pointer_cast<ScratchViewController>(shared_from_this());
}

void ScratchViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    scratchImg_ = picture("scratch");
    // The head bar comes first, because the scroll view's top is taken from its frame.
    addHeadView();
    addScrollContent();
    view()->addSubview(headView_);
    view()->addSubview(ms_);
    // Sent only after every view exists, since its reply writes straight into them.
    requestToGetScratch();
}

void ScratchViewController::addHeadView()
{
    headView_ = HeadToolBar::create(kTitle, kBackTitle, picture("back.png"), picture("back_sel.png"),
                                    kit::Value(kChancesTitle), kPurple);
    if (const auto& back = headView_->leftBtn()) {
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn", &ScratchViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
}

std::shared_ptr<ScratchImageView> ScratchViewController::makeCard()
{
    auto card = ScratchImageView::create(scratchFrame_);
    // The card holds the controller weakly, so the card, which the controller owns, does not keep
    // the controller alive.
    card->setDelegate(std::weak_ptr<ScratchImageViewDelegate>(self()));
    return card;
}

void ScratchViewController::addScrollContent()
{
    const double width = ScreenMetrics::screenWidth();
    const double height = ScreenMetrics::screenHeight();
    const double top = headView_->frame().maxY();
    ms_ = MScrollVIew::create({0, top, width, height - top}, 1, nullptr);
    ms_->setBounces(true);

    // A purple strip above the content fills the gap the bounce opens when the view is pulled
    // down.
    auto bounceFill = kit::View::create({0, -height, width, height});
    bounceFill->setBackgroundColor(kPurple);
    ms_->addSubview(bounceFill);
    auto purpleField = kit::View::create({0, 0, width, kPurpleFieldHeight});
    purpleField->setBackgroundColor(kPurple);
    ms_->addSubview(purpleField);

    auto upper = kit::ImageView::create(picture("scratchBackground_up"));
    upper->setFrame({(width - upper->frame().width()) / 2, kUpperBackgroundTop, upper->frame().width(),
                     upper->frame().height()});
    ms_->addSubview(upper);
    scratchContentView_ = ScratchContentView::create(kPrizeTableFrame);
    scratchContentView_->setAwards(ScratchPrize::awardsAry());
    ms_->addSubview(scratchContentView_);
    auto lower = kit::ImageView::create(picture("scratchBackground_bottom"));
    // Placed directly under the upper picture, so the two halves form one background.
    lower->setFrame({upper->frame().minX(), upper->frame().maxY(), lower->frame().width(), lower->frame().height()});
    ms_->addSubview(lower);

    const kit::Size cover = scratchImg_ ? scratchImg_->size() : kit::Size{};
    // Must be set before makeCard, which takes the card's frame from it. The card has the cover's
    // point size, or zero without a cover.
    scratchFrame_ = {kCardOrigin.x, kCardOrigin.y, cover.width, cover.height};
    awardsLab_ = MarvikLabel::create(scratchFrame_, "", kit::Font::systemFont(kLevelFontSize), kLevelColor,
                                     kit::TextAlignment::Center, 1);
    ms_->addSubview(awardsLab_);

    scratchImageView_ = makeCard();
    scratchImageView_->setImageRadius(scratchImg_, ScratchImageView::kDefaultRadiusPixels);
    // The same picture as the line above, so this returns early and keeps the tiles just built.
    scratchImageView_->setImage(scratchImg_);
    // Stays untouchable and non-scratching until showInfo knows there are chances.
    scratchImageView_->setUserInteractionEnabled(false);
    scratchImageView_->setIsCanScratch(false);
    ms_->addSubview(scratchImageView_);

    scratchBtn_ = MarvikButton::create(
        {kMarginPoints, scratchFrame_.maxY() + kButtonGapBelowCard, width - 2 * kMarginPoints, kButtonHeight},
        kScratchPrompt, kGreen, kit::Font::systemFont(kButtonFontSize), nullptr,
        ColorChangeTo::createImageWithColor(kIdleGrey));
    scratchBtn_->setEnabled(false);
    scratchBtn_->addTarget(self(), "scratchAction", &ScratchViewController::scratchAction,
                           kit::ControlEvents::TouchUpInside);
    ms_->addSubview(scratchBtn_);
    addTipView();
}

void ScratchViewController::addTipView()
{
    const double width = ScreenMetrics::screenWidth();
    // The height starts at zero; updateContentSize reads the tip view's frame later for the scroll
    // height.
    tipView_ = UniversalTip::create({kMarginPoints, scratchBtn_->frame().maxY() + kTipGap, width - 2 * kMarginPoints, 0},
                                    tips(), kTipBackground, kit::Font::systemFont(kTipFontSize),
                                    picture("dengpao_purple"), "刮奖机会获得方法：", kPurple);
    ms_->addSubview(tipView_);
}

void ScratchViewController::requestToGetScratch()
{
    // Only the first request claims the loading indicator; both the answer and the failure let it
    // go again.
    if (isFrist_) {
        infoLoading_ = requests_.claimLoading();
        isFrist_ = false;
    }
    auto screen = self();
    ActivityUI::getScratchInfo().sendReadInBackground(
        [](const ServiceReply& reply) { return ActivityUI::readScratchInfo(reply); },
        requests_.guard([screen](const std::optional<ActivityUI::ScratchInfo>& info) {
            screen->infoLoading_.letGo();
            // An unreadable reply, or one arriving after teardown, only releases the indicator.
            if (info && !screen->tornDown_)
                screen->showInfo(*info);
        }),
        requests_.guard([screen](const kit::Error&) { screen->infoLoading_.letGo(); }));
}

void ScratchViewController::showInfo(const ActivityUI::ScratchInfo& info)
{
    scratch_ = ScratchPrize::initWithScratchAry(info.prizes, info.chances, info.level);
    // Each live card gets its own token, which the claim sends to the service.
    newClaimToken();
    headView_->setRightLabText(chancesText(info.chances));
    scratchContentView_->setScratchContents(scratch_->scratch_prizes());
    scratchImageView_->setUserInteractionEnabled(true);
    if (info.chances > 0) {
        scratchImageView_->setIsCanScratch(true);
        showLevelName();
    }
    updateContentSize();
}

void ScratchViewController::showLevelName()
{
    // An unknown level gives an empty label rather than a failure.
    awardsLab_->setText(ScratchPrize::levelName(scratch_->scratch_winNum()).value_or(""));
    awardsLab_->sizeToFit();
    // Centred in the card's frame, so the level is revealed right under the scratching.
    awardsLab_->setCenter(scratchFrame_.center());
}

void ScratchViewController::updateContentSize()
{
    double contentHeight =
        tipView_->frame().maxY() + kContentBottomMargin + (kContentTopReference - ms_->frame().minY());
    // Keeps the content one point taller than the view, so it always scrolls. For example, a
    // 500-point view with tips ending at 400 gets 501.
    if (contentHeight <= ms_->frame().height())
        contentHeight = ms_->frame().height() + kBounceAllowance;
    ms_->setContentSize({ScreenMetrics::screenWidth(), contentHeight});
}

void ScratchViewController::newClaimToken()
{
    // The remainder keeps the token within kClaimTokenRange.
    claimToken_ = static_cast<int>(kit::Random::next() % kClaimTokenRange);
}

void ScratchViewController::mdScratchImageView(ScratchImageView& card, float maskingProgress)
{
    // A finger still on a card that was claimed and taken away keeps
    // reporting; that card was paid, and the next one is not shown yet.
    if (!scratch_ || &card != scratchImageView_.get())
        return;
    // With no live prize level, every touch event shows the invite toast instead of claiming.
    if (scratch_->scratch_winNum() < 1) {
        StatusBar::showTipMessageWithStatus(kInviteToast, picture("laba.png"), StatusBar::TipPosition::Bottom);
        return;
    }
    // isUploadScratching_ allows only one claim in flight while the finger keeps reporting.
    if (maskingProgress >= kClaimShare && !isUploadScratching_)
        requestToCommitScratchResult();
}

void ScratchViewController::requestToCommitScratchResult()
{
    isUploadScratching_ = true;
    auto screen = self();
    // The token is copied into the request, so replacing claimToken_ later cannot change what this
    // claim asks for.
    const int card = claimToken_;
    const ServiceRequest request = claim_.request(kit::Value(card), [card] { return ActivityUI::joinScratch(card); });
    request.sendReadInBackground(
        [](const ServiceReply& reply) { return ActivityUI::readJoinScratch(reply); },
        requests_.guard([screen, token = claim_.token()](const ActivityUI::ClaimAnswer& answer) {
            // claim_ hears the outcome before the teardown check, so its record stays current even
            // after the screen is gone.
            screen->claim_.heard(token, answer.outcome);
            if (screen->tornDown_)
                return;
            if (answer.result)
                screen->showClaim(*answer.result);
            else if (answer.isUnknown())
                ActionNotice::tellUnknown();
            // A refused claim leaves the card claimable: the service has not
            // paid it, and it pays a card once whatever reaches it. After a
            // reply that could not be read, the next claim is this claim again.
            screen->isUploadScratching_ = false;
        }),
        requests_.guard([screen](const kit::Error&) {
            // A transport failure also frees the card for another claim.
            screen->isUploadScratching_ = false;
        }));
}

void ScratchViewController::showClaim(const ActivityUI::ScratchClaim& claim)
{
    // A late answer to a claim sent again, for a card already replaced,
    // only refreshes the counter.
    if (nextCard_) {
        headView_->setRightLabText(chancesText(claim.chances));
        return;
    }
    scratch_->setScratch_winNum(claim.level);
    scratch_->setScratch_scratchNum(claim.chances);
    newClaimToken();
    // The paid card goes at once, uncovering the label; the next card waits off-screen until the
    // button is pressed.
    scratchImageView_->removeFromSuperview();
    scratchImageView_.reset();
    nextCard_ = makeCard();
    // Clearing the image first means the next line sees a different picture and rebuilds with
    // fresh tiles.
    nextCard_->setImageRadius(nullptr, ScratchImageView::kDefaultRadiusPixels);
    nextCard_->setImage(scratchImg_);
    // A level below 1 makes the next card unscratchable; its touches then only bring up the toast.
    nextCard_->setIsCanScratch(claim.level >= 1);
    styleButtonForNextCard();
    headView_->setRightLabText(chancesText(claim.chances));
}

void ScratchViewController::styleButtonForNextCard()
{
    scratchBtn_->setBackgroundImage(ColorChangeTo::createImageWithColor(kGreen), kit::ControlState::Normal);
    scratchBtn_->setBackgroundImage(ColorChangeTo::createImageWithColor(kLightGreen), kit::ControlState::Highlighted);
    scratchBtn_->setTitle(kScratchAgain, kit::ControlState::Normal);
    scratchBtn_->setTitleColor(kit::Color::white(), kit::ControlState::Normal);
    scratchBtn_->setEnabled(true);
}

void ScratchViewController::styleButtonForScratching()
{
    scratchBtn_->setBackgroundImage(ColorChangeTo::createImageWithColor(kIdleGrey), kit::ControlState::Normal);
    scratchBtn_->setTitle(kScratchPrompt, kit::ControlState::Normal);
    scratchBtn_->setTitleColor(kGreen, kit::ControlState::Normal);
    scratchBtn_->setEnabled(false);
}

void ScratchViewController::scratchAction()
{
    if (!nextCard_)
        return;
    // The card goes in above the label, so the new level name stays hidden until it is scratched
    // away.
    scratchImageView_ = std::move(nextCard_);
    ms_->insertSubviewAbove(scratchImageView_, awardsLab_);
    styleButtonForScratching();
    // The label is rewritten only for a real level.
    if (scratch_->scratch_winNum() >= 1)
        showLevelName();
}

void ScratchViewController::onClickBackBtn(kit::Control& sender)
{
    // Responds only to the back button tagged in addHeadView.
    if (sender.tag() != kBackButtonTag)
        return;
    if (const auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void ScratchViewController::willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent)
{
    // A null parent means the controller is being removed, so outstanding requests are ended.
    if (!parent)
        requests_.end();
}

void ScratchViewController::viewDidDisappear(bool)
{
    // Set first, so any reply still on its way sees the flag before touching views released below.
    tornDown_ = true;
    if (ms_)
        ms_->removeFromSuperview();
    if (headView_)
        headView_->removeFromSuperview();
    headView_.reset();
    scratchBtn_.reset();
    awardsLab_.reset();
    scratchContentView_.reset();
    scratchImageView_.reset();
    nextCard_.reset();
    tipView_.reset();
    ms_.reset();
    scratchImg_.reset();
    scratch_.reset();
}
