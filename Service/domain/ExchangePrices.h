#pragma once

// What QQ coins, phone credit and the Alipay and Tenpay transfers cost, on a
// connection the caller holds. The exchange forms ask for them by the form's
// number ("Type" 0 QQ coins, 1 phone credit, 2 Alipay, 3 Tenpay). Each form
// offers four amounts: the Q-coin counts of kQCoinCounts at the operator's
// price per coin (setting "q_coin_beans"), or four amounts in yuan with their
// prices from the table exchange_prices. An order is only ever charged the
// price kept here, and only for an amount that is offered.

#include "domain/OrderType.h"

#include <SQLiteCpp/Database.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace service {

enum class ExchangeForm { QQCoins = 0, PhoneCredit = 1, Alipay = 2, Tenpay = 3 };

struct PricedAmount {
    // Q coins or yuan.
    std::int64_t amount = 0;
    std::int64_t beans = 0;
};

class ExchangePrices {
public:
    static constexpr std::array<std::int64_t, 4> kQCoinCounts { 1, 10, 30, 50 };
    static constexpr std::int64_t kDefaultBeansPerQCoin = 100;
    static constexpr std::int64_t kAmountsPerForm = 4;

    static std::optional<ExchangeForm> formNumbered(std::int64_t number);
    static OrderType orderTypeOf(ExchangeForm form);

    // The amounts the form offers, in the form's order. An amount whose price
    // would not fit a number is left out.
    static std::vector<PricedAmount> offered(SQLite::Database& connection, ExchangeForm form);

    // The beans an order of `amount` costs; nothing when the type is priced
    // by the catalogue or the amount is not offered.
    static std::optional<std::int64_t> cost(SQLite::Database& connection, OrderType type, std::int64_t amount);

    // The operator's price change. Q coins are priced per coin (`beans`, the
    // amount and position are not used); the other forms offer `amount` yuan
    // for `beans` at `position` (0 to 3) in place of what was offered there.
    // Throws std::invalid_argument for a position, amount or price the table
    // refuses (outside 0-3, not above 0, negative, or an amount offered twice).
    static void setPrice(SQLite::Database& connection, ExchangeForm form, std::int64_t position,
                         std::int64_t amount, std::int64_t beans);
};

}
