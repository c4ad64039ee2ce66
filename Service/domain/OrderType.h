#pragma once

// The seven order types of the prize exchange, as the client sends them in
// "Type" and reads them back from the exchange records. Types 3 to 5 order a
// prize of the catalogue (the order type is the prize's kind plus 2); the
// others order an amount of Q coins or yuan priced by ExchangePrices.

#include <cstdint>
#include <optional>

namespace service {

enum class OrderType : int {
    QQCoins = 1,
    PhoneCredit = 2,
    GiftCode = 3,
    Goods = 4,
    Card = 5,
    AlipayTransfer = 6,
    TenpayTransfer = 7,
};

constexpr std::optional<OrderType> orderTypeNumbered(std::int64_t number)
{
    if (number < static_cast<int>(OrderType::QQCoins) || number > static_cast<int>(OrderType::TenpayTransfer))
        return std::nullopt;
    return static_cast<OrderType>(number);
}

constexpr bool ordersAPrize(OrderType type)
{
    return type == OrderType::GiftCode || type == OrderType::Goods || type == OrderType::Card;
}

}
