#include "PrizeExchange/ExchangeQViewController.h"

#include "Application/AppDelegate.h"
#include "Application/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "LB_Utilities/LoadingView.h"
#include "LB_Utilities/ScreenMetrics.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/ExchangeEntryRules.h"
#include "PrizeExchange/ExchangeFormParts.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/NavigationController.h"

std::shared_ptr<ExchangeQViewController> ExchangeQViewController::create()
{
    return std::make_shared<ExchangeQViewController>();
}

ExchangeQViewController::~ExchangeQViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<ExchangeQViewController> ExchangeQViewController::self()
{
    return std::static_pointer_cast<ExchangeQViewController>(shared_from_this());
}

void ExchangeQViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    addHeadBar();
    addScrollView();
    grid_ = ExchangeChoiceGrid::create({kChooseArr[0], kChooseArr[1], kChooseArr[2], kChooseArr[3]}, kCoinColor);
    ms_->addSubview(grid_);
    addEntryField();

    const double entryBottom = QQText_->frame().maxY();
    ms_->addSubview(ExchangeFormParts::loadSperateLineWithFrame(
        {kSideMargin, entryBottom + kLineGap, kLineWidth, ExchangeFormParts::kLineHeight}, kSeparatorColor));
    chagreBtn_ = ExchangeFormParts::loadBtnWithFrame(
        {kSideMargin, entryBottom + kButtonGap, kContentWidth, kButtonHeight}, ExchangeFormParts::kExchangeTitle,
        kit::Font::systemFont(ExchangeFormParts::kExchangeTitleSize));
    chagreBtn_->setTag(kExchangeButtonTag);
    chagreBtn_->addTarget(self(), "onClickBackBtn:", &ExchangeQViewController::onClickBackBtn,
                          kit::ControlEvents::TouchUpInside);
    ms_->addSubview(chagreBtn_);
    loadUniversalTip();

    const std::weak_ptr<ExchangeQViewController> weak = self();
    priceRequest_ = ExchangePriceRequest::create(AwardUI::getAwardFullInfoByTypeForQQCoins(),
                                                 [weak](const AwardUI::Prices& prices) {
                                                     if (const auto form = weak.lock()) {
                                                         form->pricesArrived(prices);
                                                     }
                                                 });
    // The request starts once the screen is built, on the next turn of the loop.
    kit::RunLoop::main().perform(
        [weak] {
            if (const auto form = weak.lock()) {
                form->requestToGoodsInfo();
            }
        },
        0);
    observeNotifications();
}

void ExchangeQViewController::observeNotifications()
{
    auto& center = kit::NotificationCenter::defaultCenter();
    const std::weak_ptr<ExchangeQViewController> weak = self();
    center.addObserver(weak, AppDelegate::kHideKeyboardsNotification, [weak](const kit::Notification&) {
        if (const auto form = weak.lock()) {
            form->hidKeyBoard();
        }
    });
    center.addObserver(weak, DidRewardView::kPopViewNotification, [weak](const kit::Notification&) {
        if (const auto form = weak.lock()) {
            form->qDidPopView();
        }
    });
}

void ExchangeQViewController::addHeadBar()
{
    headBar_ = HeadToolBar::create(kTitle, ExchangeFormParts::kBackTitle, ExchangeFormParts::image("back.png"),
                                   ExchangeFormParts::image("back_sel.png"),
                                   MyUserDefault::standardUserDefaults().getUserBeanNum(),
                                   ExchangeFormParts::kTopBarColor);
    if (const auto& back = headBar_->leftBtn()) {
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn:", &ExchangeQViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
}

void ExchangeQViewController::addScrollView()
{
    const double top = headBar_->frame().maxY();
    const double width = ScreenMetrics::screenWidth();
    ms_ = MScrollVIew::create({0, top, width, ScreenMetrics::screenHeight() - top}, 1, nullptr);
    ms_->setMsDelegate(self());
    ms_->setBounces(true);
    ms_->setContentSize({width, ms_->frame().height() + 1});
    view()->addSubview(ms_);
}

void ExchangeQViewController::addEntryField()
{
    QQText_ = kit::TextField::create(kEntryFrame);
    QQText_->setFont(kit::Font::systemFont(kEntryFontSize));
    QQText_->setKeyboardType(kit::KeyboardType::NumberPad);
    QQText_->setPlaceholder("请输入您的QQ号码");
    QQText_->setTextColor(ExchangeFormParts::kEntryColor);
    QQText_->setText(ExchangeFormParts::storedEntry(MyUserDefault::standardUserDefaults().getUserQNum()));
    QQText_->setDelegate(self());
    ms_->addSubview(QQText_);
}

std::vector<std::string> ExchangeQViewController::rulesLines() const
{
    const int price = perRmb_.value_or(0);
    const kit::Value balance = ExchangeFormParts::storedBalance();
    const int largest = price == 0 ? 0 : balance.intValue() / price;
    std::vector<std::string> prices;
    for (const int coins : kCoinCount) {
        prices.push_back(std::to_string(static_cast<long long>(price) * coins));
    }
    return {ExchangeFormParts::formatted("1.%d金豆=1Q币，%d金豆=10Q币，%d金豆=30Q币，%d金豆=50Q币；", prices),
            ExchangeFormParts::formatted("2.您的账户现在有：%@金豆，最多可兑换%d个Q币；",
                                         {balance.description(), std::to_string(largest)}),
            "3.请确保您的QQ号码是正确的，否则将无法兑换成功；",
            "4.兑换后需1~2个工作日的审核时间，审核成功后会自动为您的QQ充值，请注意查收；",
            "5.该奖品由zoMarvik提供，与苹果公司无关。"};
}

void ExchangeQViewController::loadUniversalTip()
{
    const double top = chagreBtn_->frame().maxY() + kRulesGap;
    if (rules_) {
        rules_->removeFromSuperview();
    }
    rules_ = ExchangeFormParts::loadUniversalTipWithFrame({kSideMargin, top, kContentWidth, 0}, rulesLines());
    ms_->addSubview(rules_);
}

void ExchangeQViewController::requestToGoodsInfo()
{
    priceRequest_->send();
}

void ExchangeQViewController::pricesArrived(const AwardUI::Prices& prices)
{
    perRmb_ = prices.prices[0];
    loadUniversalTip();
}

void ExchangeQViewController::onClickBackBtn(kit::Control& sender)
{
    if (sender.tag() == kBackButtonTag) {
        LoadingView::showLoadingView().actViewStopAnimation();
        if (const auto navigation = navigationController()) {
            navigation->popViewControllerAnimated(true);
        }
    } else if (sender.tag() == kExchangeButtonTag) {
        exchange();
    }
}

void ExchangeQViewController::exchange()
{
    QQText_->resignFirstResponder();
    // No order goes out at a price the service has not told.
    if (!perRmb_ || *perRmb_ <= 0) {
        if (!priceRequest_->isUnderWay()) {
            LoadingView::showLoadingView().actViewStartAnimation();
            requestToGoodsInfo();
        }
        return;
    }
    const long long balance = MyUserDefault::standardUserDefaults().getUserBeanNum().longLongValue();
    const std::string entry = QQText_->text();
    if (!ExchangeEntryRules::isQQNumber(entry)) {
        ExchangeFormParts::showRefusal(kBadQQNumber);
        return;
    }
    const auto index = static_cast<std::size_t>(grid_->selectBtnIndex());
    const int coins = kCoinCount[index];
    if (balance < static_cast<long long>(coins) * *perRmb_) {
        showNotEnough();
        return;
    }
    auto confirmation = DidRewardView::create(view()->bounds());
    confirmation->setType(DidRewardView::kQQCoinsKind);
    confirmation->setRewardType(static_cast<int>(AwardUI::OrderType::QQCoins));
    confirmation->setArg0(*perRmb_);
    confirmation->setQNumber(entry);
    confirmation->setGetCoins(std::to_string(coins));
    confirmation->setQCount(coins);
    confirmation->setChargeStyle(kChooseArr[index]);
    confirmation->presentOn(view());
}

void ExchangeQViewController::showNotEnough()
{
    auto alert = kit::AlertView::create("", kNotEnoughMessage, self(), ExchangeFormParts::kNotEnoughCancelTitle,
                                        {ExchangeFormParts::kEarnBeansTitle});
    alert->setTag(kNotEnoughAlertTag);
    alert->show();
}

void ExchangeQViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kNotEnoughAlertTag && buttonIndex == 1) {
        alert.dismissWithClickedButtonIndex(buttonIndex, false);
        ExchangeFormParts::goEarnBeans(navigationController());
    }
}

void ExchangeQViewController::qDidPopView()
{
    MyUserDefault::standardUserDefaults().setUserQNum(QQText_->text());
    openExchangeRecords();
}

void ExchangeQViewController::hidKeyBoard()
{
    QQText_->resignFirstResponder();
}

bool ExchangeQViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void ExchangeQViewController::scrollViewDidScroll(kit::ScrollView&)
{
    QQText_->resignFirstResponder();
}

void ExchangeQViewController::openExchangeRecords()
{
    const auto records = RewardListViewController::create();
    records->setIsRootPush(true);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(records, true);
    }
}
