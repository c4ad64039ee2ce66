/*
 * Builds and runs the screen shared by the money exchange forms, asking the subclass through
 * look(), configureEntry(), priceRequest(), rulesLines() and the other hooks for what differs.
 * viewDidLoad lays the views out top to bottom, each under the one before, then creates the price
 * request. Its replies go through keepPrices() and rebuild the rules panel. Both taps arrive in
 * onClickBackBtn and are told apart by tag. Callbacks, observers and the delayed call hold the
 * form weakly, so they do nothing once it is gone.
 */
#include "PrizeExchange/ExchangeFormViewController.h"

#include "Base/AppNotifications.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Presentation/LoadingView.h"
#include "Presentation/ScreenMetrics.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/ExchangeFormParts.h"
#include "PrizeExchange/OrderPayment.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/NavigationController.h"

ExchangeFormViewController::~ExchangeFormViewController()
{
    // Drops the two observers added in observeNotifications.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<ExchangeFormViewController> ExchangeFormViewController::self()
{
    // Needs the form to be owned by a shared_ptr already, since viewDidLoad and the builders call
    // it.
    return std::static_pointer_cast<ExchangeFormViewController>(shared_from_this());
}

void ExchangeFormViewController::viewDidLoad()
{
    // look() is asked once and passed on, so every builder sees the same title, amounts and
    // frames. The order matters: the scroll view starts under the head bar, the button under the
    // entry, and the rules under the button.
    const Look shown = look();
    view()->setBackgroundColor(kit::Color::white());
    addHeadBar(shown);
    addScrollView();
    grid_ = ExchangeChoiceGrid::create(shown.amountTitles, shown.amountColor);
    ms_->addSubview(grid_);
    addEntryField(shown);
    addExchangeButton(shown);
    loadUniversalTip();

    // Captured weakly so a late reply does not keep a closed form alive.
    const std::weak_ptr<ExchangeFormViewController> weak = self();
    priceRequest_ = ExchangePriceRequest::create(priceRequest(), [weak](const AwardUI::Prices& prices) {
        if (const auto form = weak.lock()) {
            form->pricesArrived(prices);
        }
    });
    // The request starts once the screen is built, on the next turn of the loop.
    kit::RunLoop::main().perform(
        [weak] {
            if (const auto form = weak.lock()) {
                form->requestPrices();
            }
        },
        0);
    observeNotifications();
}

void ExchangeFormViewController::observeNotifications()
{
    auto& center = kit::NotificationCenter::defaultCenter();
    const std::weak_ptr<ExchangeFormViewController> weak = self();
    center.addObserver(weak, AppNotifications::kHideKeyboardsNotification, [weak](const kit::Notification&) {
        if (const auto form = weak.lock()) {
            form->hidKeyBoard();
        }
    });
    center.addObserver(weak, DidRewardView::kPopViewNotification, [weak](const kit::Notification&) {
        if (const auto form = weak.lock()) {
            form->didPopView();
        }
    });
}

void ExchangeFormViewController::addHeadBar(const Look& look)
{
    headBar_ = HeadToolBar::create(look.title, ExchangeFormParts::kBackTitle, ExchangeFormParts::image("back.png"),
                                   ExchangeFormParts::image("back_sel.png"),
                                   ExchangeFormParts::storedBalance(),
                                   ExchangeFormParts::kTopBarColor);
    if (const auto& back = headBar_->leftBtn()) {
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn:", &ExchangeFormViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
}

void ExchangeFormViewController::addScrollView()
{
    const double top = headBar_->frame().maxY();
    const double width = ScreenMetrics::screenWidth();
    ms_ = MScrollVIew::create({0, top, width, ScreenMetrics::screenHeight() - top}, 1, nullptr);
    ms_->setMsDelegate(self());
    ms_->setBounces(true);
    // One point taller than the frame, so the content can always scroll and bounce, and
    // scrollViewDidScroll gets a chance to close the keyboard.
    ms_->setContentSize({width, ms_->frame().height() + 1});
    view()->addSubview(ms_);
}

void ExchangeFormViewController::addEntryField(const Look& look)
{
    entry_ = kit::TextField::create(look.entryFrame);
    entry_->setFont(kit::Font::systemFont(kEntryFontSize));
    entry_->setTextColor(ExchangeFormParts::kEntryColor);
    entry_->setDelegate(self());
    configureEntry(*entry_);
    ms_->addSubview(entry_);
}

void ExchangeFormViewController::addExchangeButton(const Look& look)
{
    const double entryBottom = entry_->frame().maxY();
    // With an entry ending at y 100, the line sits at 115, the button spans 125 to 165, and the
    // rules panel starts at 175.
    ms_->addSubview(ExchangeFormParts::loadSperateLineWithFrame(
        {kSideMargin, entryBottom + kLineGap, kLineWidth, ExchangeFormParts::kLineHeight}, kSeparatorColor));
    chagreBtn_ = ExchangeFormParts::loadBtnWithFrame(
        {kSideMargin, entryBottom + kButtonGap, kContentWidth, kButtonHeight}, ExchangeFormParts::kExchangeTitle,
        kit::Font::systemFont(ExchangeFormParts::kExchangeTitleSize));
    chagreBtn_->setTag(look.exchangeButtonTag);
    // Routed to the same handler as the back button. The form's exchangeButtonTag must differ from
    // kBackButtonTag (1), because the back check runs first.
    chagreBtn_->addTarget(self(), "onClickBackBtn:", &ExchangeFormViewController::onClickBackBtn,
                          kit::ControlEvents::TouchUpInside);
    ms_->addSubview(chagreBtn_);
}

void ExchangeFormViewController::loadUniversalTip()
{
    const double top = chagreBtn_->frame().maxY() + kRulesGap;
    // Called on build and after every price reply. The old panel is removed so only one is shown,
    // with lines built from the prices now kept.
    if (rules_) {
        rules_->removeFromSuperview();
    }
    rules_ = ExchangeFormParts::loadUniversalTipWithFrame({kSideMargin, top, kContentWidth, 0}, rulesLines());
    ms_->addSubview(rules_);
}

void ExchangeFormViewController::requestPrices()
{
    priceRequest_->send();
}

void ExchangeFormViewController::askPricesAgain()
{
    // Skipped while a request is under way, so repeated taps send no second request.
    if (!priceRequest_->isUnderWay()) {
        priceRequest_->sendWaiting();
    }
}

void ExchangeFormViewController::pricesArrived(const AwardUI::Prices& prices)
{
    keepPrices(prices);
    loadUniversalTip();
}

void ExchangeFormViewController::willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent)
{
    // A null parent means the form is leaving its container; ending the request here keeps a late
    // reply or time-out silent.
    if (!parent && priceRequest_) {
        priceRequest_->end();
    }
}

void ExchangeFormViewController::onClickBackBtn(kit::Control& sender)
{
    if (sender.tag() == kBackButtonTag) {
        // Releases the loading animation of an earlier order, if any, so it does not stay on
        // screen after the form is gone.
        settleLoading_.letGo();
        if (const auto navigation = navigationController()) {
            navigation->popViewControllerAnimated(true);
        }
    } else if (sender.tag() == look().exchangeButtonTag && !settlingEarlierOrder()) {
        exchange();
    }
}

bool ExchangeFormViewController::settlingEarlierOrder()
{
    // A tap while an earlier order is still being asked about does nothing more.
    if (settling_)
        return true;
    const std::weak_ptr<ExchangeFormViewController> weak = self();
    // settlePending's result becomes settling_. Its callback clears the flag and releases the
    // animation, so the next tap orders.
    settling_ = OrderPayment::settlePending(view(), [weak] {
        if (const auto form = weak.lock()) {
            form->settling_ = false;
            form->settleLoading_.letGo();
        }
    });
    if (settling_) {
        entry_->resignFirstResponder();
        settleLoading_ = LoadingView::showLoadingView().claim();
    }
    return settling_;
}

void ExchangeFormViewController::showNotEnough(const std::string& title, const std::string& message)
{
    auto alert = kit::AlertView::create(title, message, self(), ExchangeFormParts::kNotEnoughCancelTitle,
                                        {ExchangeFormParts::kEarnBeansTitle});
    alert->setTag(kNotEnoughAlertTag);
    alert->show();
}

void ExchangeFormViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex)
{
    // Index 0 is the cancel button; 1 is "赚金豆", the only other one.
    if (alert.tag() == kNotEnoughAlertTag && buttonIndex == 1) {
        alert.dismissWithClickedButtonIndex(buttonIndex, false);
        ExchangeFormParts::goEarnBeans(navigationController());
    }
}

void ExchangeFormViewController::didPopView()
{
    // The entry is stored before the records screen covers the form.
    keepEntry(entry_->text());
    openExchangeRecords();
}

void ExchangeFormViewController::hidKeyBoard()
{
    entry_->resignFirstResponder();
}

bool ExchangeFormViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void ExchangeFormViewController::scrollViewDidScroll(kit::ScrollView&)
{
    if (scrollingClosesKeyboard()) {
        entry_->resignFirstResponder();
    }
}

void ExchangeFormViewController::openExchangeRecords()
{
    const auto records = RewardListViewController::create();
    records->setIsRootPush(true);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(records, true);
    }
}
