#include "PrizeExchange/ExchangePViewController.h"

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

namespace {

constexpr const char* kPhoneWord = "手机";
// The first price is of 10 yuan in the phone mode and of 20 in the account
// modes; the price of one yuan follows from it.
constexpr int kPhoneFirstAmountYuan = 10;
constexpr int kAccountFirstAmountYuan = 20;

}

std::shared_ptr<ExchangePViewController> ExchangePViewController::create(int tag)
{
    return std::make_shared<ExchangePViewController>(tag);
}

ExchangePViewController::ExchangePViewController(int tag) : type_(tag) {}

ExchangePViewController::~ExchangePViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<ExchangePViewController> ExchangePViewController::self()
{
    return std::static_pointer_cast<ExchangePViewController>(shared_from_this());
}

std::array<std::string, 4> ExchangePViewController::amountTitles(Mode mode)
{
    if (mode == Mode::PhoneCredit) {
        return {"10元话费", "20元话费", "30元话费", "50元话费"};
    }
    return {"兑换20元", "兑换30元", "兑换50元", "兑换100元"};
}

std::array<int, 4> ExchangePViewController::amountYuan(Mode mode)
{
    if (mode == Mode::PhoneCredit) {
        return {10, 20, 30, 50};
    }
    return {20, 30, 50, 100};
}

bool ExchangePViewController::knowsAccountKind() const
{
    return rechargeType_ == kAlipay || rechargeType_ == kTenpay;
}

std::optional<kit::Color> ExchangePViewController::modeColor() const
{
    switch (mode()) {
    case Mode::PhoneCredit:
        return kPhoneColor;
    case Mode::Alipay:
    case Mode::Tenpay:
        if (rechargeType_ == kAlipay) {
            return kAlipayColor;
        }
        if (rechargeType_ == kTenpay) {
            return kTenpayColor;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void ExchangePViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    addHeadBar();
    addScrollView();
    grid_ = ExchangeChoiceGrid::create(amountTitles(mode()), modeColor().value_or(kit::Color::clear()));
    ms_->addSubview(grid_);
    addEntryField();

    const double entryBottom = phoneText_->frame().maxY();
    ms_->addSubview(ExchangeFormParts::loadSperateLineWithFrame(
        {kSideMargin, entryBottom + kLineGap, kLineWidth, ExchangeFormParts::kLineHeight}, kSeparatorColor));
    chagreBtn_ = ExchangeFormParts::loadBtnWithFrame(
        {kSideMargin, entryBottom + kButtonGap, kContentWidth, kButtonHeight}, ExchangeFormParts::kExchangeTitle,
        kit::Font::systemFont(ExchangeFormParts::kExchangeTitleSize));
    chagreBtn_->setTag(kExchangeButtonTag);
    chagreBtn_->addTarget(self(), "onClickBackBtn:", &ExchangePViewController::onClickBackBtn,
                          kit::ControlEvents::TouchUpInside);
    ms_->addSubview(chagreBtn_);
    loadUniversalTip();

    const std::weak_ptr<ExchangePViewController> weak = self();
    priceRequest_ = ExchangePriceRequest::create(AwardUI::getAwardFullInfoByType(type_),
                                                 [weak](const AwardUI::Prices& prices) {
                                                     if (const auto form = weak.lock()) {
                                                         form->pricesArrived(prices);
                                                     }
                                                 });
    // The request starts once the screen is built, on the next turn of the loop.
    kit::RunLoop::main().perform(
        [weak] {
            if (const auto form = weak.lock()) {
                form->requestToCallsInfor();
            }
        },
        0);
    observeNotifications();
}

void ExchangePViewController::observeNotifications()
{
    auto& center = kit::NotificationCenter::defaultCenter();
    const std::weak_ptr<ExchangePViewController> weak = self();
    center.addObserver(weak, AppDelegate::kHideKeyboardsNotification, [weak](const kit::Notification&) {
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

void ExchangePViewController::addHeadBar()
{
    const std::string title = isAccountMode() ? rechargeType_ : std::string(kPhoneTitle);
    headBar_ = HeadToolBar::create(title, ExchangeFormParts::kBackTitle, ExchangeFormParts::image("back.png"),
                                   ExchangeFormParts::image("back_sel.png"),
                                   MyUserDefault::standardUserDefaults().getUserBeanNum(),
                                   ExchangeFormParts::kTopBarColor);
    if (const auto& back = headBar_->leftBtn()) {
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn:", &ExchangePViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
}

void ExchangePViewController::addScrollView()
{
    const double top = headBar_->frame().maxY();
    const double width = ScreenMetrics::screenWidth();
    ms_ = MScrollVIew::create({0, top, width, ScreenMetrics::screenHeight() - top}, 1, nullptr);
    ms_->setMsDelegate(self());
    ms_->setBounces(true);
    ms_->setContentSize({width, ms_->frame().height() + 1});
    view()->addSubview(ms_);
}

void ExchangePViewController::addEntryField()
{
    phoneText_ = kit::TextField::create(kEntryFrame);
    phoneText_->setFont(kit::Font::systemFont(kEntryFontSize));
    phoneText_->setTextColor(ExchangeFormParts::kEntryColor);
    phoneText_->setDelegate(self());
    auto& settings = MyUserDefault::standardUserDefaults();
    switch (mode()) {
    case Mode::PhoneCredit:
        phoneText_->setPlaceholder("请输入您的手机号码");
        phoneText_->setText(ExchangeFormParts::storedEntry(settings.getUserPhoneNum()));
        phoneText_->setKeyboardType(kit::KeyboardType::NumberPad);
        break;
    case Mode::Alipay:
        phoneText_->setPlaceholder("请输入您的支付宝账号(邮箱或手机)");
        phoneText_->setText(ExchangeFormParts::storedEntry(settings.getUserZFB()));
        phoneText_->setKeyboardType(kit::KeyboardType::EmailAddress);
        phoneText_->setReturnKeyType(kit::ReturnKeyType::Done);
        break;
    case Mode::Tenpay:
        phoneText_->setPlaceholder("请输入您的财付通账号（QQ号）");
        phoneText_->setText(ExchangeFormParts::storedEntry(settings.getUserCFT()));
        phoneText_->setKeyboardType(kit::KeyboardType::NumberPad);
        break;
    }
    ms_->addSubview(phoneText_);
}

std::vector<std::string> ExchangePViewController::rulesLines() const
{
    const std::array<int, 4> shown = prices_.value_or(std::array<int, 4>{});
    const kit::Value balance = ExchangeFormParts::storedBalance();
    const bool phone = mode() == Mode::PhoneCredit;
    const int pricePerYuan = shown[0] / (phone ? kPhoneFirstAmountYuan : kAccountFirstAmountYuan);
    const long long largest = pricePerYuan == 0 ? 0 : balance.intValue() / pricePerYuan;
    std::vector<std::string> prices;
    for (const int price : shown) {
        prices.push_back(std::to_string(price));
    }
    const std::string word = phone ? std::string(kPhoneWord) : rechargeType_;
    return {ExchangeFormParts::formatted(phone ? "1.%d金豆=10元，%d金豆=20元，%d金豆=30元，%d金豆=50元；"
                         : "1.%d金豆=20元，%d金豆=30元，%d金豆=50元，%d金豆=100元；",
                   prices),
            ExchangeFormParts::formatted(phone ? "2.您的账户现在有：%@金豆，最多可兑换%d元话费；" : "2.您的账户现在有：%@金豆，最多可兑换%d元；",
                   {balance.description(), std::to_string(largest)}),
            ExchangeFormParts::formatted("3.请确保您的%@号码是正确的，否则将无法兑换成功；", {word}),
            ExchangeFormParts::formatted("4.兑换后需1~2个工作日的审核时间，审核成功后会自动为您的%@号充值，请注意查收；", {word}),
            "5.该奖品由zoMarvik提供，与苹果公司无关。"};
}

void ExchangePViewController::loadUniversalTip()
{
    const double top = chagreBtn_->frame().maxY() + kRulesGap;
    if (rules_) {
        rules_->removeFromSuperview();
    }
    rules_ = ExchangeFormParts::loadUniversalTipWithFrame({kSideMargin, top, kContentWidth, 0}, rulesLines());
    ms_->addSubview(rules_);
}

void ExchangePViewController::requestToCallsInfor()
{
    priceRequest_->send();
}

void ExchangePViewController::pricesArrived(const AwardUI::Prices& prices)
{
    prices_ = prices.prices;
    loadUniversalTip();
}

void ExchangePViewController::onClickBackBtn(kit::Control& sender)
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

std::optional<std::string> ExchangePViewController::entryProblem(const std::string& entry) const
{
    switch (mode()) {
    case Mode::PhoneCredit:
        return ExchangeEntryRules::isMobileNumber(entry) ? std::nullopt : std::optional<std::string>(kBadPhoneNumber);
    case Mode::Alipay:
        return ExchangeEntryRules::isAlipayAccount(entry) ? std::nullopt
                                                          : std::optional<std::string>(kBadAlipayAccount);
    case Mode::Tenpay:
        return ExchangeEntryRules::isQQNumber(entry) ? std::nullopt : std::optional<std::string>(kBadTenpayAccount);
    }
    return std::nullopt;
}

void ExchangePViewController::exchange()
{
    const long long balance = MyUserDefault::standardUserDefaults().getUserBeanNum().longLongValue();
    phoneText_->resignFirstResponder();
    if (!isKnownMode() || (isAccountMode() && !knowsAccountKind())) {
        return;
    }
    const auto index = static_cast<std::size_t>(grid_->selectBtnIndex());
    // No order goes out at a price the service has not told.
    if (!prices_ || (*prices_)[index] <= 0) {
        if (!priceRequest_->isUnderWay()) {
            LoadingView::showLoadingView().actViewStartAnimation();
            requestToCallsInfor();
        }
        return;
    }
    const std::string entry = phoneText_->text();
    if (const auto problem = entryProblem(entry)) {
        ExchangeFormParts::showRefusal(*problem);
        return;
    }
    const int price = (*prices_)[index];
    if (balance < price) {
        showNotEnough();
        return;
    }
    auto confirmation = DidRewardView::create(view()->bounds());
    confirmation->setType(DidRewardView::kRechargeKind);
    confirmation->setRewardType(static_cast<int>(mode() == Mode::PhoneCredit ? AwardUI::OrderType::PhoneCredit
                                                 : mode() == Mode::Alipay     ? AwardUI::OrderType::AlipayTransfer
                                                                              : AwardUI::OrderType::TenpayTransfer));
    confirmation->setPhoneNumber(entry);
    confirmation->setChargeStyle(amountTitles(mode())[index]);
    confirmation->setGetHfInt(amountYuan(mode())[index]);
    confirmation->setArg0(price);
    if (isAccountMode()) {
        confirmation->setIsRecharge(true);
        confirmation->setRechargeType(rechargeType_);
    }
    confirmation->presentOn(view());
}

void ExchangePViewController::showNotEnough()
{
    auto alert = kit::AlertView::create(kNotEnoughTitle, kNotEnoughMessage, self(),
                                        ExchangeFormParts::kNotEnoughCancelTitle,
                                        {ExchangeFormParts::kEarnBeansTitle});
    alert->setTag(kNotEnoughAlertTag);
    alert->show();
}

void ExchangePViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kNotEnoughAlertTag && buttonIndex == 1) {
        alert.dismissWithClickedButtonIndex(buttonIndex, false);
        ExchangeFormParts::goEarnBeans(navigationController());
    }
}

void ExchangePViewController::didPopView()
{
    auto& settings = MyUserDefault::standardUserDefaults();
    const std::string entry = phoneText_->text();
    switch (mode()) {
    case Mode::PhoneCredit:
        settings.setUserPhoneNum(entry);
        break;
    case Mode::Alipay:
        settings.setUserZFB(entry);
        break;
    case Mode::Tenpay:
        settings.setUserCFT(entry);
        break;
    }
    openExchangeRecords();
}

void ExchangePViewController::hidKeyBoard()
{
    phoneText_->resignFirstResponder();
}

bool ExchangePViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void ExchangePViewController::scrollViewDidScroll(kit::ScrollView&)
{
    // The Alipay keyboard has its own Done key; the number pads have none,
    // so scrolling is how they are closed.
    if (mode() != Mode::Alipay) {
        phoneText_->resignFirstResponder();
    }
}

void ExchangePViewController::openExchangeRecords()
{
    const auto records = RewardListViewController::create();
    records->setIsRootPush(true);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(records, true);
    }
}
