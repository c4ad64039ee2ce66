#pragma once

// A user's exchange records, newest first, in pages of a fixed size, on a
// connection the caller holds. Each record is the dictionary the client's
// records screen reads: "Type", "Order", "Status" (0 waiting for delivery,
// 1 delivered, 2 cancelled), "Time" (seconds since 1970), "Ps" (the delivery
// note), "Produce" (the prize's short description), "product" (the name of
// what was ordered) and what the order's type went to or brought: "QQ"
// (type 1), "Phone" (types 2 and 4), "Name" and "Address" (type 4, the
// region and the street together), "Code" (the gift code of type 3, the
// card's password of type 5), "Card" (type 5) and "Account" (types 6, 7).

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace service {

class ExchangeRecords {
public:
    static constexpr std::int64_t kRecordsPerPage = 10;

    static std::int64_t count(SQLite::Database& connection, std::int64_t userId);
    // At least 1: a user without orders still has an (empty) first page.
    static std::int64_t pageCount(std::int64_t recordCount);
    // The records of page `page` (from 1) as the list of the reply.
    static nlohmann::json page(SQLite::Database& connection, std::int64_t userId, std::int64_t page);
};

}
