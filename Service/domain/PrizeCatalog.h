#pragma once

// The prizes the exchange offers, on a connection the caller holds: the ones
// on sale in pages of a fixed size, in the operator's order (sort order,
// then id), any one by its id, and the stock that an order takes.

#include "domain/Prize.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace service {

class PrizeCatalog {
public:
    static constexpr std::int64_t kPrizesPerPage = 10;

    static std::int64_t countOnSale(SQLite::Database& connection);
    // At least 1: an empty catalogue still has its (empty) first page.
    static std::int64_t pageCount(std::int64_t prizeCount);
    // The prizes on sale of page `page` (from 1).
    static std::vector<Prize> pageOnSale(SQLite::Database& connection, std::int64_t page);

    // The prize, also when it is no longer on sale.
    static std::optional<Prize> find(SQLite::Database& connection, std::int64_t prizeId);

    // Lowers a counted stock by one; a plentiful one stays as it is.
    static void takeOne(SQLite::Database& connection, const Prize& prize);
};

}
