#pragma once

// One prize of the catalogue: a gift code, goods sent by post or a card, with
// its price in beans, its stock (kPlentyStock for a prize that never runs
// out) and the number one user may take (kNoLimit for no limit). It is read
// by PrizeCatalog and turned into the prize dictionary of the client's list
// and detail.

#include "base/SiteAddress.h"
#include "domain/OrderType.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace service {

enum class PrizeKind : int { GiftCode = 1, Goods = 2, Card = 3 };

struct Prize {
    static constexpr std::int64_t kPlentyStock = -1;
    static constexpr std::int64_t kNoLimit = -1;

    std::int64_t id = 0;
    PrizeKind kind = PrizeKind::GiftCode;
    std::string name;
    // The short description, which the client's list shows as the prize's name.
    std::string introduce;
    std::string detail;
    std::string imageUrl;
    std::int64_t price = 0;
    std::int64_t stock = 0;
    std::int64_t perUserLimit = kNoLimit;
    bool onSale = true;

    OrderType orderType() const { return static_cast<OrderType>(static_cast<int>(kind) + 2); }
    bool inStock() const { return stock == kPlentyStock || stock > 0; }

    // "AwardId", "Name", "Img", "NeedBean", "Stock", "Type", "Limit",
    // "Perman", "Detail" and "Introduce", numbers as numbers; the picture's
    // address made absolute at the service's own address.
    nlohmann::json toReply(const SiteAddress& site) const;
};

}
