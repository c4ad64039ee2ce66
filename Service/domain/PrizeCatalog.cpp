/*
 * Reads the prizes table into Prize values and lowers counted stock. Every query reuses one column
 * list, which prizeAt reads by position. Paging uses a fixed ten prizes a page, ordered by
 * sort_order and then id.
 */
#include "domain/PrizeCatalog.h"

#include "domain/Paging.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

namespace service {

namespace {

// The trailing space lets each caller append its WHERE clause; the column order must match
// prizeAt's indices.
constexpr const char* kPrizeColumns =
    "SELECT id, kind, name, introduce, detail, image_url, price, stock, per_user_limit, active FROM prizes ";

// Reads the current row by column index, in the order of kPrizeColumns.
Prize prizeAt(SQLite::Statement& query)
{
    return Prize {
        .id = query.getColumn(0).getInt64(),
        .kind = static_cast<PrizeKind>(query.getColumn(1).getInt()),
        .name = query.getColumn(2).getString(),
        .introduce = query.getColumn(3).getString(),
        .detail = query.getColumn(4).getString(),
        .imageUrl = query.getColumn(5).getString(),
        .price = query.getColumn(6).getInt64(),
        .stock = query.getColumn(7).getInt64(),
        .perUserLimit = query.getColumn(8).getInt64(),
        .onSale = query.getColumn(9).getInt() != 0,
    };
}

}

std::int64_t PrizeCatalog::countOnSale(SQLite::Database& connection)
{
    // COUNT(*) always yields one row, so the step's result needs no check.
    PreparedStatement count(connection, "SELECT COUNT(*) FROM prizes WHERE active = 1");
    count->executeStep();
    return count->getColumn(0).getInt64();
}

std::int64_t PrizeCatalog::pageCount(std::int64_t prizeCount)
{
    // Rounds up: 0 or 10 prizes give 1 page, 11 give (11 + 9) / 10 = 2.
    return prizeCount <= kPrizesPerPage ? 1 : (prizeCount + kPrizesPerPage - 1) / kPrizesPerPage;
}

std::vector<Prize> PrizeCatalog::pageOnSale(SQLite::Database& connection, std::int64_t page)
{
    // Ordering by id after sort_order keeps prizes with equal sort_order in a fixed order from
    // page to page.
    PreparedStatement query(connection,
        std::string(kPrizeColumns) + "WHERE active = 1 ORDER BY sort_order, id LIMIT ? OFFSET ?");
    query->bind(1, kPrizesPerPage);
    query->bind(2, Paging::offsetOf(page, kPrizesPerPage));
    std::vector<Prize> prizes;
    while (query->executeStep())
        prizes.push_back(prizeAt(*query));
    return prizes;
}

std::optional<Prize> PrizeCatalog::find(SQLite::Database& connection, std::int64_t prizeId)
{
    // No active filter, so prizes taken off sale are still found.
    PreparedStatement query(connection, std::string(kPrizeColumns) + "WHERE id = ?");
    query->bind(1, prizeId);
    if (!query->executeStep())
        return std::nullopt;
    return prizeAt(*query);
}

void PrizeCatalog::takeOne(SQLite::Database& connection, const Prize& prize)
{
    // The stock > 0 guard leaves kPlentyStock (−1) untouched and stops a stock of 0 going
    // negative. The stock in the table is tested, not the one in `prize`, whose id is all that is
    // used.
    PreparedStatement update(connection, "UPDATE prizes SET stock = stock - 1 WHERE id = ? AND stock > 0");
    update->bind(1, prize.id);
    update->exec();
}

}
