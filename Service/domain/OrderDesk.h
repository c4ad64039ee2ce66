#pragma once

// Where beans are exchanged for prizes, inside the caller's write transaction
// (see Database::write), so that an order is whole or absent. Placing an
// order applies the operator's rules in this order, each refusal writing
// nothing: a prize must exist and be on sale (PrizeOffSale) and be of the
// order's type, a counted stock must not be empty (OutOfStock), the user must
// not have reached the prize's limit (LimitReached) and the balance must pay
// the service's own price (NotEnoughBeans). An accepted order takes the
// beans through the BeanLedger, one item of a counted stock, and is kept
// waiting for delivery with what its type needs to be delivered.
//
// Delivering hands out what the order's type promises: a gift code, a card's
// number and password, or for every other type an optional delivery note
// (the courier's number of goods).

#include "base/Refusal.h"
#include "domain/OrderType.h"
#include "domain/Prize.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace service {

// An order as the client places it, already read and checked for form.
struct OrderRequest {
    OrderType type = OrderType::GiftCode;
    // Types 3 to 5.
    std::int64_t prizeId = 0;
    // Q coins (type 1) or yuan (types 2, 6, 7); 1 for a prize.
    std::int64_t amount = 1;
    // The QQ number (type 1) or the Alipay or Tenpay account (types 6, 7).
    std::string account;
    // The phone to credit (type 2) or the receiver's mobile number (type 4).
    std::string phone;
    // The receiver, the region and the street of goods sent by post (type 4).
    std::string recipientName;
    std::string area;
    std::string address;
};

struct PlacedOrder {
    std::int64_t orderId = 0;
    std::int64_t cost = 0;
    std::int64_t balance = 0;
};

struct Delivery {
    std::string note;
    // The gift code (type 3) or the card's password (type 5).
    std::string code;
    std::string cardNumber;
};

struct DeliveredOrder {
    std::int64_t userId = 0;
    std::string productName;
};

enum class DeliveryRefusal { UnknownOrder, NotPending, DetailsDoNotFit };

class OrderDesk {
public:
    static std::variant<PlacedOrder, Refusal> place(SQLite::Database& connection, std::int64_t userId,
        const OrderRequest& request, std::int64_t now);

    // Whether the user may take `count` more of the prize under its limit per
    // user; every order that was not cancelled counts.
    static bool withinLimit(SQLite::Database& connection, std::int64_t userId, const Prize& prize, std::int64_t count);

    static std::optional<OrderType> typeOf(SQLite::Database& connection, std::int64_t orderId);

    // A gift code needs its code, a card its number and password; the other
    // types take a note and nothing else.
    static std::variant<DeliveredOrder, DeliveryRefusal> deliver(SQLite::Database& connection, std::int64_t orderId,
        const Delivery& delivery, std::int64_t now);
};

}
