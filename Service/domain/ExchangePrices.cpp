/*
 * Prices exchange orders in beans. QQ coins are priced from one setting multiplied by fixed coin
 * counts. The other forms read their amounts and prices from exchange_prices by position. cost
 * maps an order type to its form, lists what the form offers and prices only an offered amount.
 * setPrice changes either the setting or one existing row, after checking the price, the position
 * and amounts duplicated within a form.
 */
#include "domain/ExchangePrices.h"

#include "store/PreparedStatement.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>

#include <stdexcept>
#include <string>

namespace service {

namespace {

// The settings key holding the bean price of one QQ coin.
constexpr const char* kBeansPerQCoinSetting = "q_coin_beans";

// Gift codes, goods and cards have no exchange form, so cost gives them no price.
std::optional<ExchangeForm> formOrdering(OrderType type)
{
    switch (type) {
    case OrderType::QQCoins:
        return ExchangeForm::QQCoins;
    case OrderType::PhoneCredit:
        return ExchangeForm::PhoneCredit;
    case OrderType::AlipayTransfer:
        return ExchangeForm::Alipay;
    case OrderType::TenpayTransfer:
        return ExchangeForm::Tenpay;
    case OrderType::GiftCode:
    case OrderType::Goods:
    case OrderType::Card:
        break;
    }
    return std::nullopt;
}

std::vector<PricedAmount> qCoinAmounts(SQLite::Database& connection)
{
    auto beansPerCoin = Settings::integer(connection, kBeansPerQCoinSetting, ExchangePrices::kDefaultBeansPerQCoin);
    std::vector<PricedAmount> amounts;
    // A negative setting offers no QQ-coin amounts at all.
    if (beansPerCoin < 0)
        return amounts;
    for (auto count : ExchangePrices::kQCoinCounts) {
        std::int64_t beans = 0;
        // A count whose price would overflow int64 is left out instead of wrapping.
        if (!__builtin_mul_overflow(count, beansPerCoin, &beans))
            amounts.push_back({ count, beans });
    }
    return amounts;
}

std::vector<PricedAmount> tableAmounts(SQLite::Database& connection, OrderType type)
{
    // Amounts are listed in position order, which is the order the form offers them.
    PreparedStatement query(connection, "SELECT amount, beans FROM exchange_prices WHERE order_type = ? ORDER BY position");
    query->bind(1, static_cast<int>(type));
    std::vector<PricedAmount> amounts;
    while (query->executeStep())
        amounts.push_back({ query->getColumn(0).getInt64(), query->getColumn(1).getInt64() });
    return amounts;
}

}

std::optional<ExchangeForm> ExchangePrices::formNumbered(std::int64_t number)
{
    // Only numbers from QQCoins' value to Tenpay's value name a form.
    if (number < static_cast<int>(ExchangeForm::QQCoins) || number > static_cast<int>(ExchangeForm::Tenpay))
        return std::nullopt;
    return static_cast<ExchangeForm>(number);
}

OrderType ExchangePrices::orderTypeOf(ExchangeForm form)
{
    switch (form) {
    case ExchangeForm::QQCoins:
        return OrderType::QQCoins;
    case ExchangeForm::PhoneCredit:
        return OrderType::PhoneCredit;
    case ExchangeForm::Alipay:
        return OrderType::AlipayTransfer;
    case ExchangeForm::Tenpay:
        return OrderType::TenpayTransfer;
    }
    // Reached only by a value outside the enum's cases.
    return OrderType::PhoneCredit;
}

std::vector<PricedAmount> ExchangePrices::offered(SQLite::Database& connection, ExchangeForm form)
{
    if (form == ExchangeForm::QQCoins)
        return qCoinAmounts(connection);
    return tableAmounts(connection, orderTypeOf(form));
}

std::optional<std::int64_t> ExchangePrices::cost(SQLite::Database& connection, OrderType type, std::int64_t amount)
{
    auto form = formOrdering(type);
    if (!form)
        return std::nullopt;
    // The price is found by matching the exact amount. For QQ coins this is a count from
    // kQCoinCounts times the setting, so an amount not offered has no price.
    for (const auto& offer : offered(connection, *form)) {
        if (offer.amount == amount)
            return offer.beans;
    }
    return std::nullopt;
}

void ExchangePrices::setPrice(SQLite::Database& connection, ExchangeForm form, std::int64_t position,
                              std::int64_t amount, std::int64_t beans)
{
    // Zero beans is accepted, but a negative price is not.
    if (beans < 0)
        throw std::invalid_argument("a price is never below 0 beans");
    if (form == ExchangeForm::QQCoins) {
        // For QQ coins only the per-coin price is stored; position and amount are ignored.
        Settings::set(connection, kBeansPerQCoinSetting, std::to_string(beans));
        return;
    }
    if (position < 0 || position >= kAmountsPerForm)
        throw std::invalid_argument("a form offers its amounts at positions 0 to 3");
    if (amount <= 0)
        throw std::invalid_argument("an amount is above 0 yuan");
    // Refuses an amount the form already offers at another position, so cost can match at most one
    // row.
    PreparedStatement clash(connection,
        "SELECT 1 FROM exchange_prices WHERE order_type = ? AND amount = ? AND position <> ?");
    clash->bind(1, static_cast<int>(orderTypeOf(form)));
    clash->bind(2, amount);
    clash->bind(3, position);
    if (clash->executeStep())
        throw std::invalid_argument("the form already offers " + std::to_string(amount) + " yuan");
    // Only an existing row at that position is changed; if none exists, the update matches nothing
    // and no row is added.
    PreparedStatement update(connection,
        "UPDATE exchange_prices SET amount = ?, beans = ? WHERE order_type = ? AND position = ?");
    update->bind(1, amount);
    update->bind(2, beans);
    update->bind(3, static_cast<int>(orderTypeOf(form)));
    update->bind(4, position);
    update->exec();
}

}
