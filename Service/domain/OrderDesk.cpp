/*
 * Places and delivers prize-exchange orders in the orders table, using the caller's connection.
 * place prices the request either from the prize catalogue (types 3 to 5) or from ExchangePrices
 * (the others) and checks the balance. Only after every refusal has been ruled out does it insert
 * the row, debit the beans through BeanLedger under a reference built from the new order id, and
 * take one item of the prize's stock. deliver accepts only a pending order whose delivery details
 * fit its type, and then marks that order delivered.
 */
#include "domain/OrderDesk.h"

#include "domain/BeanLedger.h"
#include "domain/ExchangePrices.h"
#include "domain/PrizeCatalog.h"

#include <SQLiteCpp/Statement.h>

#include <stdexcept>

namespace service {

namespace {

// What an order buys: its price, its name in the records and, for a prize
// order, the prize whose stock it takes.
struct Purchase {
    std::int64_t cost = 0;
    std::string productName;
    std::optional<Prize> prize;
};

// Names an amount order in the records; for example, PhoneCredit with 50 gives "50元话费". Prize
// types fall through to the bare number, but this is reached only through amountPurchase, which
// place calls only for non-prize types.
std::string amountName(OrderType type, std::int64_t amount)
{
    auto number = std::to_string(amount);
    switch (type) {
    case OrderType::QQCoins:
        return "Q币" + number + "个";
    case OrderType::PhoneCredit:
        return number + "元话费";
    case OrderType::AlipayTransfer:
        return "支付宝兑换" + number + "元";
    case OrderType::TenpayTransfer:
        return "财付通兑换" + number + "元";
    case OrderType::GiftCode:
    case OrderType::Goods:
    case OrderType::Card:
        break;
    }
    return number;
}

// The order of checks decides which refusal the client sees: a missing or withdrawn prize comes
// before a type mismatch, then empty stock, then the per-user limit for one more item.
std::variant<Purchase, Refusal> prizePurchase(SQLite::Database& connection, std::int64_t userId, const OrderRequest& request)
{
    auto prize = PrizeCatalog::find(connection, request.prizeId);
    if (!prize || !prize->onSale)
        return Refusal::PrizeOffSale;
    if (prize->orderType() != request.type)
        return Refusal::UnknownOrderType;
    if (!prize->inStock())
        return Refusal::OutOfStock;
    if (!OrderDesk::withinLimit(connection, userId, *prize, 1))
        return Refusal::LimitReached;
    return Purchase { prize->price, prize->name, prize };
}

std::variant<Purchase, Refusal> amountPurchase(SQLite::Database& connection, const OrderRequest& request)
{
    // Nothing back from ExchangePrices, for an amount it does not price, refuses the order as
    // BadOrderDetails.
    auto cost = ExchangePrices::cost(connection, request.type, request.amount);
    if (!cost)
        return Refusal::BadOrderDetails;
    return Purchase { *cost, amountName(request.type, request.amount), std::nullopt };
}

std::int64_t insertOrder(SQLite::Database& connection, std::int64_t userId, const OrderRequest& request,
    const Purchase& purchase, std::int64_t now)
{
    SQLite::Statement insert(connection,
        "INSERT INTO orders (user_id, order_type, prize_id, product_name, amount, beans_spent, account, recipient_name, "
        "phone, area, address, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Binds advance one column at a time, so the bind calls must stay in the same order as the
    // column list in the SQL, ending with created_at at column 12.
    int column = 1;
    insert.bind(column++, userId);
    insert.bind(column++, static_cast<int>(request.type));
    // An amount order stores a null prize_id, so withinLimit, which counts by prize_id, never
    // counts it against a prize.
    if (purchase.prize)
        insert.bind(column++, purchase.prize->id);
    else
        insert.bind(column++);
    insert.bind(column++, purchase.productName);
    // A prize order always records an amount of 1 whatever the request carried.
    insert.bind(column++, purchase.prize ? 1 : request.amount);
    insert.bind(column++, purchase.cost);
    // Binds account, recipient_name, phone, area and address in that order, matching columns 7 to
    // 11.
    for (const auto* text : { &request.account, &request.recipientName, &request.phone, &request.area, &request.address })
        insert.bind(column++, *text);
    insert.bind(column, now);
    insert.exec();
    return connection.getLastInsertRowid();
}

// Gift codes need a code and no card number, cards need both, and every other type must carry
// neither; only the note is free.
bool deliveryFits(OrderType type, const Delivery& delivery)
{
    switch (type) {
    case OrderType::GiftCode:
        return !delivery.code.empty() && delivery.cardNumber.empty();
    case OrderType::Card:
        return !delivery.code.empty() && !delivery.cardNumber.empty();
    case OrderType::QQCoins:
    case OrderType::PhoneCredit:
    case OrderType::Goods:
    case OrderType::AlipayTransfer:
    case OrderType::TenpayTransfer:
        break;
    }
    return delivery.code.empty() && delivery.cardNumber.empty();
}

}

std::variant<PlacedOrder, Refusal> OrderDesk::place(SQLite::Database& connection, std::int64_t userId,
    const OrderRequest& request, std::int64_t now)
{
    auto priced = ordersAPrize(request.type) ? prizePurchase(connection, userId, request) : amountPurchase(connection, request);
    if (auto* refusal = std::get_if<Refusal>(&priced))
        return *refusal;
    const auto& purchase = std::get<Purchase>(priced);
    // The balance is checked before anything is written, so a NotEnoughBeans refusal leaves no row
    // behind.
    if (BeanLedger::balance(connection, userId) < purchase.cost)
        return Refusal::NotEnoughBeans;

    // The insert comes before the debit because the ledger reference "order:<id>" needs the new
    // order's id.
    auto orderId = insertOrder(connection, userId, request, purchase, now);
    auto moved = BeanLedger::move(connection, userId, -purchase.cost, "order", "order:" + std::to_string(orderId), now);
    // The balance was read in this transaction, so only a broken account is
    // refused here; throwing rolls the order back.
    if (moved.outcome != BeanMoveOutcome::Moved)
        throw std::logic_error("the bean ledger refused a covered order");
    // Stock is taken only after the debit has succeeded, and only for prize orders.
    if (purchase.prize)
        PrizeCatalog::takeOne(connection, *purchase.prize);
    return PlacedOrder { orderId, purchase.cost, moved.balance };
}

bool OrderDesk::withinLimit(SQLite::Database& connection, std::int64_t userId, const Prize& prize, std::int64_t count)
{
    // Example: with a limit of 3 and 2 orders that were not cancelled, a count of 1 gives 1 <= 3 -
    // 2 and is allowed; with 3 such orders it gives 1 <= 0 and is refused.
    if (prize.perUserLimit == Prize::kNoLimit)
        return true;
    SQLite::Statement taken(connection,
        "SELECT COUNT(*) FROM orders WHERE user_id = ? AND prize_id = ? AND status <> 'cancelled'");
    taken.bind(1, userId);
    taken.bind(2, prize.id);
    taken.executeStep();
    return count <= prize.perUserLimit - taken.getColumn(0).getInt64();
}

// Nothing for an unknown id, and also nothing when the stored number is outside 1 to 7.
std::optional<OrderType> OrderDesk::typeOf(SQLite::Database& connection, std::int64_t orderId)
{
    SQLite::Statement query(connection, "SELECT order_type FROM orders WHERE id = ?");
    query.bind(1, orderId);
    if (!query.executeStep())
        return std::nullopt;
    return orderTypeNumbered(query.getColumn(0).getInt64());
}

std::variant<DeliveredOrder, DeliveryRefusal> OrderDesk::deliver(SQLite::Database& connection, std::int64_t orderId,
    const Delivery& delivery, std::int64_t now)
{
    SQLite::Statement query(connection, "SELECT user_id, order_type, status, product_name FROM orders WHERE id = ?");
    query.bind(1, orderId);
    // The checks run in a fixed order: an unknown id, then any status other than 'pending', then a
    // type that cannot be read or details that do not fit.
    if (!query.executeStep())
        return DeliveryRefusal::UnknownOrder;
    auto type = orderTypeNumbered(query.getColumn(1).getInt64());
    if (query.getColumn(2).getString() != "pending")
        return DeliveryRefusal::NotPending;
    if (!type || !deliveryFits(*type, delivery))
        return DeliveryRefusal::DetailsDoNotFit;
    // The user and the product name are captured from the read before the update runs.
    DeliveredOrder delivered { query.getColumn(0).getInt64(), query.getColumn(3).getString() };

    SQLite::Statement update(connection,
        "UPDATE orders SET status = 'delivered', delivery_note = ?, delivery_code = ?, card_number = ?, delivered_at = ? "
        "WHERE id = ?");
    update.bind(1, delivery.note);
    update.bind(2, delivery.code);
    update.bind(3, delivery.cardNumber);
    update.bind(4, now);
    update.bind(5, orderId);
    update.exec();
    return delivered;
}

}
