/*
 * Fills in the QQ-coin form's hooks for ExchangeFormViewController: its look, the entry preset
 * with the stored QQ number, the price request, the kept price of one coin, the rules text built
 * from that price and the stored balance, and the order check that hands over to DidRewardView.
 * exchange() places no order until keepPrices has stored a price above zero.
 */
#include "PrizeExchange/ExchangeQViewController.h"

#include "Base/MyUserDefault.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/ExchangeEntryRules.h"
#include "PrizeExchange/ExchangeFormParts.h"
#include "Wire/BeanBalance.h"

std::shared_ptr<ExchangeQViewController> ExchangeQViewController::create()
{
    return std::make_shared<ExchangeQViewController>();
}

ExchangeFormViewController::Look ExchangeQViewController::look() const
{
    return {.title = kTitle,
            .amountTitles = {kChooseArr[0], kChooseArr[1], kChooseArr[2], kChooseArr[3]},
            .amountColor = kCoinColor,
            .entryFrame = kEntryFrame,
            .exchangeButtonTag = kExchangeButtonTag};
}

void ExchangeQViewController::configureEntry(kit::TextField& entry)
{
    entry.setKeyboardType(kit::KeyboardType::NumberPad);
    entry.setPlaceholder("请输入您的QQ号码");
    entry.setText(ExchangeFormParts::storedEntry(MyUserDefault::standardUserDefaults().getUserQNum()));
}

ServiceRequest ExchangeQViewController::priceRequest() const
{
    return AwardUI::getAwardFullInfoByTypeForQQCoins();
}

void ExchangeQViewController::keepPrices(const AwardUI::Prices& prices)
{
    // Only the first of the four prices is used: the bean cost of one coin, of which every amount
    // on offer is a multiple.
    perRmb_ = prices.prices[0];
}

std::vector<std::string> ExchangeQViewController::rulesLines() const
{
    // With no price yet the rules still render, with zeros, and the zero test keeps the largest
    // count from dividing by zero. Example: price 100 and balance 2550 give 25 coins and the
    // prices 100, 1000, 3000, 5000.
    const int price = perRmb_.value_or(0);
    const kit::Value balance = ExchangeFormParts::storedBalance();
    const int largest = price == 0 ? 0 : balance.intValue() / price;
    std::vector<std::string> prices;
    for (const int coins : kCoinCount) {
        // The multiplication is done in long long, so price times 50 cannot overflow int.
        prices.push_back(std::to_string(static_cast<long long>(price) * coins));
    }
    return {ExchangeFormParts::formatted("1.%d金豆=1Q币，%d金豆=10Q币，%d金豆=30Q币，%d金豆=50Q币；", prices),
            ExchangeFormParts::formatted("2.您的账户现在有：%@金豆，最多可兑换%d个Q币；",
                                         {balance.description(), std::to_string(largest)}),
            "3.请确保您的QQ号码是正确的，否则将无法兑换成功；",
            "4.兑换后需1~2个工作日的审核时间，审核成功后会自动为您的QQ充值，请注意查收；",
            "5.该奖品由zoMarvik提供，与苹果公司无关。"};
}

void ExchangeQViewController::exchange()
{
    entry()->resignFirstResponder();
    // No order goes out at a price the service has not told.
    if (!perRmb_ || *perRmb_ <= 0) {
        askPricesAgain();
        return;
    }
    // An unknown balance counts as zero, so a valid QQ number then meets the not-enough alert.
    const long long balance = BeanBalance::beans().value_or(0);
    const std::string typed = entry()->text();
    if (!ExchangeEntryRules::isQQNumber(typed)) {
        ExchangeFormParts::showRefusal(kBadQQNumber);
        return;
    }
    // The grid index picks the coin count and the title at the same position: index 2 is 30 coins,
    // "Q币30个", costing 30 times the per-coin price.
    const auto index = static_cast<std::size_t>(choiceGrid()->selectBtnIndex());
    const int coins = kCoinCount[index];
    if (balance < static_cast<long long>(coins) * *perRmb_) {
        showNotEnough("", kNotEnoughMessage);
        return;
    }
    auto confirmation = DidRewardView::create(view()->bounds());
    confirmation->setType(DidRewardView::kQQCoinsKind);
    confirmation->setRewardType(static_cast<int>(AwardUI::OrderType::QQCoins));
    confirmation->setArg0(*perRmb_);
    confirmation->setQNumber(typed);
    confirmation->setGetCoins(std::to_string(coins));
    confirmation->setQCount(coins);
    confirmation->setChargeStyle(kChooseArr[index]);
    confirmation->presentOn(view());
}

void ExchangeQViewController::keepEntry(const std::string& entry)
{
    MyUserDefault::standardUserDefaults().setUserQNum(entry);
}
