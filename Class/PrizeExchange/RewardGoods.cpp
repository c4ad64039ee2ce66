/*
 * Builds one exchange record from an order dictionary. The fields every order carries are read
 * first. Each type-specific field is then read only when the integer "Type" matches one of the
 * order types listed for it, so a type that matches no list fills only the common fields. "Time"
 * is turned into local date text only when it is present.
 */
#include "PrizeExchange/RewardGoods.h"

#include "Foundation/DateTime.h"
#include "Wire/AwardUI.h"
#include "Wire/ServiceReply.h"

namespace {

using OrderType = AwardUI::OrderType;

// Compares the raw integer from the reply against each enumerator cast to int, so a value the enum
// does not list never matches and simply fills no optional field.
bool isOneOf(int type, std::initializer_list<OrderType> types)
{
    for (const OrderType candidate : types) {
        if (type == static_cast<int>(candidate))
            return true;
    }
    return false;
}

}

std::string RewardGoods::localTimeText(const kit::Value& seconds)
{
    // The value is read as a whole count of seconds since 1970 and formatted in the device's time
    // zone.
    return kit::DateTime::localDateTimeText(static_cast<kit::Clock::TimePoint>(seconds.longLongValue()));
}

std::shared_ptr<RewardGoods> RewardGoods::initRewardGoodsByDic(const kit::Value& order)
{
    auto goods = std::make_shared<RewardGoods>();
    const int type = ServiceReply::integer(order["Type"]);
    goods->goodsType_ = type;
    goods->goodsOrder_ = ServiceReply::integer(order["Order"]);
    goods->goodsStatus_ = ServiceReply::integer(order["Status"]);
    // Without this check, a missing "Time" would still be formatted from whatever longLongValue
    // gives; with it, goodsTime_ stays empty.
    if (ServiceReply::present(order["Time"]))
        goods->goodsTime_ = localTimeText(order["Time"]);
    goods->goodsPs_ = ServiceReply::text(order["Ps"]);
    goods->goodsProduce_ = ServiceReply::text(order["Produce"]);
    // The name comes from the lower-case key "product", unlike the capitalised keys around it.
    goods->goodsName_ = ServiceReply::text(order["product"]);
    if (isOneOf(type, {OrderType::PhoneCredit, OrderType::PostedGoods})) {
        goods->goodsPhone_ = ServiceReply::text(order["Phone"]);
        goods->goodsAddress_ = ServiceReply::text(order["Address"]);
        goods->goodsUserName_ = ServiceReply::text(order["Name"]);
    }
    if (isOneOf(type, {OrderType::Card}))
        goods->goodsCard_ = ServiceReply::text(order["Card"]);
    // For a card, "Code" is the password; the records cell shows it on the card's second status
    // line.
    if (isOneOf(type, {OrderType::GiftCode, OrderType::PostedGoods, OrderType::Card}))
        goods->goodsCode_ = ServiceReply::text(order["Code"]);
    if (isOneOf(type, {OrderType::QQCoins}))
        goods->goodsQQ_ = ServiceReply::text(order["QQ"]);
    if (isOneOf(type, {OrderType::AlipayTransfer, OrderType::TenpayTransfer}))
        goods->goodsUserAccount_ = ServiceReply::text(order["Account"]);
    return goods;
}
