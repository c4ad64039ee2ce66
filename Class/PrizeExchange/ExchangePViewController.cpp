/*
 * Fills in the money exchange form for three modes: phone credit, Alipay transfer and Tenpay
 * transfer. The tag given to create() becomes type_, which selects the price request.
 * rechargeType_ picks the account modes' colour, title and rules wording. The four amounts share
 * one index across amountTitles, amountYuan and the kept price array, so the grid's selected index
 * picks title, yuan and price together. exchange() checks mode, price, entry and balance in that
 * order before handing the order to the confirmation view.
 */
#include "PrizeExchange/ExchangePViewController.h"

#include "Base/MyUserDefault.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/ExchangeEntryRules.h"
#include "PrizeExchange/ExchangeFormParts.h"
#include "Wire/BeanBalance.h"

#include <algorithm>

namespace {

constexpr const char* kPhoneWord = "手机";

}

std::shared_ptr<ExchangePViewController> ExchangePViewController::create(int tag)
{
    return std::make_shared<ExchangePViewController>(tag);
}

ExchangePViewController::ExchangePViewController(int tag) : type_(tag) {}

std::array<std::string, 4> ExchangePViewController::amountTitles(Mode mode)
{
    if (mode == Mode::PhoneCredit) {
        return {"10元话费", "20元话费", "30元话费", "50元话费"};
    }
    return {"兑换20元", "兑换30元", "兑换50元", "兑换100元"};
}

std::string ExchangePViewController::orderedAmount(Mode mode, std::size_t index)
{
    if (mode == Mode::PhoneCredit) {
        // Phone credit orders carry the button title itself; the transfer modes carry the yuan
        // amount, so index 3 gives "100元".
        return amountTitles(mode)[index];
    }
    return std::to_string(amountYuan(mode)[index]) + "元";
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
    // Only these two kinds are accepted; any other rechargeType_ stops exchange() in the account
    // modes.
    return rechargeType_ == kAlipay || rechargeType_ == kTenpay;
}

std::optional<kit::Color> ExchangePViewController::modeColor() const
{
    switch (mode()) {
    case Mode::PhoneCredit:
        return kPhoneColor;
    case Mode::Alipay:
    case Mode::Tenpay:
        // The account modes are coloured by rechargeType_, not by mode. An unknown kind gives no
        // colour, which look() turns into clear.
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

ExchangeFormViewController::Look ExchangePViewController::look() const
{
    // Account modes are titled by rechargeType_, phone credit by kPhoneTitle.
    return {.title = isAccountMode() ? rechargeType_ : std::string(kPhoneTitle),
            .amountTitles = amountTitles(mode()),
            .amountColor = modeColor().value_or(kit::Color::clear()),
            .entryFrame = kEntryFrame,
            .exchangeButtonTag = kExchangeButtonTag};
}

void ExchangePViewController::configureEntry(kit::TextField& entry)
{
    auto& settings = MyUserDefault::standardUserDefaults();
    switch (mode()) {
    case Mode::PhoneCredit:
        entry.setPlaceholder("请输入您的手机号码");
        entry.setText(ExchangeFormParts::storedEntry(settings.getUserPhoneNum()));
        entry.setKeyboardType(kit::KeyboardType::NumberPad);
        break;
    case Mode::Alipay:
        entry.setPlaceholder("请输入您的支付宝账号(邮箱或手机)");
        entry.setText(ExchangeFormParts::storedEntry(settings.getUserZFB()));
        entry.setKeyboardType(kit::KeyboardType::EmailAddress);
        entry.setReturnKeyType(kit::ReturnKeyType::Done);
        break;
    case Mode::Tenpay:
        entry.setPlaceholder("请输入您的财付通账号（QQ号）");
        entry.setText(ExchangeFormParts::storedEntry(settings.getUserCFT()));
        entry.setKeyboardType(kit::KeyboardType::NumberPad);
        break;
    }
}

ServiceRequest ExchangePViewController::priceRequest() const
{
    return AwardUI::getAwardFullInfoByType(type_);
}

std::vector<std::string> ExchangePViewController::rulesLines() const
{
    // Before any reply, the four prices show as 0.
    const std::array<int, 4> shown = prices_.value_or(std::array<int, 4>{});
    const kit::Value balance = ExchangeFormParts::storedBalance();
    const bool phone = mode() == Mode::PhoneCredit;
    // The largest of the four amounts the balance pays for, 0 when it pays
    // for none: the balance over the price of one yuan would name amounts
    // the form does not offer or the balance cannot buy.
    const std::array<int, 4> yuan = amountYuan(mode());
    int largest = 0;
    for (std::size_t index = 0; index < shown.size(); ++index) {
        // A price of 0 or less is unknown and never counts. With phone prices 100, 200, 300, 500
        // and a balance of 250, indices 0 and 1 qualify, so largest is 20.
        if (shown[index] > 0 && balance.intValue() >= shown[index])
            largest = std::max(largest, yuan[index]);
    }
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

void ExchangePViewController::keepPrices(const AwardUI::Prices& prices)
{
    // Replaces the whole array; rulesLines and exchange read only this copy.
    prices_ = prices.prices;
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
    // Read before any check. With no stored balance it is 0, so any positive price leads to the
    // low-balance alert.
    const long long balance = BeanBalance::beans().value_or(0);
    entry()->resignFirstResponder();
    // An unknown mode, or an account mode whose kind is neither kAlipay nor kTenpay, ends the tap
    // silently with the keyboard already closed.
    if (!isKnownMode() || (isAccountMode() && !knowsAccountKind())) {
        return;
    }
    // The index must be 0 to 3, the grid's four positions, since it indexes the four-element
    // arrays.
    const auto index = static_cast<std::size_t>(choiceGrid()->selectBtnIndex());
    // No order goes out at a price the service has not told.
    if (!prices_ || (*prices_)[index] <= 0) {
        askPricesAgain();
        return;
    }
    const std::string typed = entry()->text();
    // The entry is checked only once the price is known, so a missing price never produces an
    // entry toast.
    if (const auto problem = entryProblem(typed)) {
        ExchangeFormParts::showRefusal(*problem);
        return;
    }
    const int price = (*prices_)[index];
    // A balance equal to the price is enough.
    if (balance < price) {
        showNotEnough(kNotEnoughTitle, kNotEnoughMessage);
        return;
    }
    auto confirmation = DidRewardView::create(view()->bounds());
    confirmation->setType(DidRewardView::kRechargeKind);
    // The order type follows the mode, with Tenpay as the remaining case.
    confirmation->setRewardType(static_cast<int>(mode() == Mode::PhoneCredit ? AwardUI::OrderType::PhoneCredit
                                                 : mode() == Mode::Alipay     ? AwardUI::OrderType::AlipayTransfer
                                                                              : AwardUI::OrderType::TenpayTransfer));
    confirmation->setPhoneNumber(typed);
    confirmation->setChargeStyle(orderedAmount(mode(), index));
    // The confirmation gets the amount both as text and in yuan, plus the price in beans.
    confirmation->setGetHfInt(amountYuan(mode())[index]);
    confirmation->setArg0(price);
    // Account transfers also carry the account kind.
    if (isAccountMode()) {
        confirmation->setIsRecharge(true);
        confirmation->setRechargeType(rechargeType_);
    }
    confirmation->presentOn(view());
}

void ExchangePViewController::keepEntry(const std::string& entry)
{
    auto& settings = MyUserDefault::standardUserDefaults();
    // Each mode stores its entry under its own setting, the same one configureEntry reads back.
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
}

bool ExchangePViewController::scrollingClosesKeyboard() const
{
    // The Alipay keyboard has its own Done key; the number pads have none,
    // so scrolling is how they are closed.
    return mode() != Mode::Alipay;
}
