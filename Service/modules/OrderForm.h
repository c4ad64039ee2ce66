#pragma once

// Reads the prize exchange's orders and limit checks from the dictionary the
// client sends, with the keys each order type carries (the type in "Type";
// "QQ" and "Num" for QQ coins, "Phone" and "Num" for phone credit, "AwardId"
// for a gift code or a card, "AwardId", "Phone", "Name", "Area" and
// "Address" for goods, "account" and "Num" for the Alipay and Tenpay
// transfers). Numbers may come as numbers or as texts of digits. A missing
// key is MissingParameter, a value of the wrong kind (a list, a fraction, a
// number too large) MalformedRequest, a type that is none of the seven
// UnknownOrderType, and an amount below 1 or a text that is empty after
// trimming blanks, longer than kMostDetailBytes or holding control
// characters BadOrderDetails. Keys the type does not carry are ignored.

#include "domain/OrderDesk.h"
#include "http/ErrorCode.h"
#include "http/Params.h"

#include <cstddef>
#include <cstdint>
#include <variant>

namespace service {

// Whether the user may take `count` more of a prize, as "GetLimit" asks.
struct LimitQuestion {
    OrderType type = OrderType::GiftCode;
    std::int64_t prizeId = 0;
    std::int64_t count = 1;
};

class OrderForm {
public:
    static constexpr std::size_t kMostDetailBytes = 200;

    static std::variant<OrderRequest, ErrorCode> order(const Params& params);
    // "Type" (one of the prize order types 3 to 5), "AwardId" and "Num".
    static std::variant<LimitQuestion, ErrorCode> limitQuestion(const Params& params);
};

}
