/*
 * Reads a user's orders a page at a time and turns each row into the dictionary the records screen
 * reads. page bounds its query by the kept order count, copies each row into an OrderRow, and
 * recordOf builds the keys every record has before addWhatTheTypeBrings adds those of the order's
 * type. count and pageCount give the reply's totals from the same kept count that page bounds its
 * query with.
 */
#include "domain/ExchangeRecords.h"

#include "domain/KeptCounts.h"
#include "domain/OrderType.h"
#include "domain/Paging.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <string>

namespace service {

namespace {

// The numbers are the values the client reads as "Status".
enum class RecordStatus { Waiting = 0, Delivered = 1, Cancelled = 2 };

RecordStatus statusNamed(const std::string& status)
{
    // Any status other than "delivered" or "cancelled", an empty or unknown one included, reads as
    // waiting (0).
    if (status == "delivered")
        return RecordStatus::Delivered;
    if (status == "cancelled")
        return RecordStatus::Cancelled;
    return RecordStatus::Waiting;
}

struct OrderRow {
    std::int64_t id = 0;
    std::int64_t type = 0;
    std::string productName;
    std::string produce;
    std::string account;
    std::string recipientName;
    std::string phone;
    std::string area;
    std::string address;
    std::string status;
    std::string note;
    std::string code;
    std::string cardNumber;
    std::int64_t createdAt = 0;
};

void addWhatTheTypeBrings(nlohmann::json& record, const OrderRow& row)
{
    // A type number that orderTypeNumbered does not know adds no keys, so such a record carries
    // only the common ones.
    auto type = orderTypeNumbered(row.type);
    if (!type)
        return;
    switch (*type) {
    case OrderType::QQCoins:
        record["QQ"] = row.account;
        break;
    case OrderType::PhoneCredit:
        record["Phone"] = row.phone;
        break;
    case OrderType::GiftCode:
        record["Code"] = row.code;
        break;
    case OrderType::Goods:
        record["Phone"] = row.phone;
        record["Name"] = row.recipientName;
        // Region and street are joined with no separator between them.
        record["Address"] = row.area + row.address;
        break;
    case OrderType::Card:
        record["Card"] = row.cardNumber;
        record["Code"] = row.code;
        break;
    case OrderType::AlipayTransfer:
    case OrderType::TenpayTransfer:
        record["Account"] = row.account;
        break;
    }
}

nlohmann::json recordOf(const OrderRow& row)
{
    nlohmann::json record {
        { "Type", row.type },
        { "Order", row.id },
        { "Status", static_cast<int>(statusNamed(row.status)) },
        { "Time", row.createdAt },
        { "Ps", row.note },
        { "Produce", row.produce },
        { "product", row.productName },
    };
    addWhatTheTypeBrings(record, row);
    return record;
}

}

std::int64_t ExchangeRecords::count(SQLite::Database& connection, std::int64_t userId)
{
    return KeptCounts::of(connection, userId, UserCount::Orders);
}

std::int64_t ExchangeRecords::pageCount(std::int64_t recordCount)
{
    // Rounds up: 0 or 10 records give 1 page, and 11 give (11 + 9) / 10 = 2; any count up to one
    // page, 0 included, gives 1.
    return recordCount <= kRecordsPerPage ? 1 : (recordCount + kRecordsPerPage - 1) / kRecordsPerPage;
}

nlohmann::json ExchangeRecords::page(SQLite::Database& connection, std::int64_t userId, std::int64_t page)
{
    // The LEFT JOIN keeps orders that have no prize, and COALESCE gives them an empty "Produce".
    PreparedStatement query(connection,
        "SELECT orders.id, orders.order_type, orders.product_name, COALESCE(prizes.introduce, ''), orders.account, "
        "orders.recipient_name, orders.phone, orders.area, orders.address, orders.status, orders.delivery_note, "
        "orders.delivery_code, orders.card_number, orders.created_at "
        "FROM orders LEFT JOIN prizes ON prizes.id = orders.prize_id "
        "WHERE orders.user_id = ? AND orders.place <= ? ORDER BY orders.place DESC LIMIT ?");
    query->bind(1, userId);
    // The upper bound on place is the kept order count less the page's offset, so the page is
    // found by a bound on place rather than by stepping over newer rows; with 25 orders and an
    // offset of 10, the ten rows with the highest places not above 15 are taken, newest first.
    query->bind(2, count(connection, userId) - Paging::offsetOf(page, kRecordsPerPage));
    query->bind(3, kRecordsPerPage);
    auto records = nlohmann::json::array();
    while (query->executeStep()) {
        OrderRow row;
        row.id = query->getColumn(0).getInt64();
        row.type = query->getColumn(1).getInt64();
        int column = 2;
        // The pointers follow the SELECT's columns 2 to 12 in order, which leaves column at 13 for
        // created_at; a column added to the query must be added here at the same position.
        for (auto* text : { &row.productName, &row.produce, &row.account, &row.recipientName, &row.phone, &row.area,
                 &row.address, &row.status, &row.note, &row.code, &row.cardNumber })
            *text = query->getColumn(column++).getString();
        row.createdAt = query->getColumn(column).getInt64();
        records.push_back(recordOf(row));
    }
    return records;
}

}
