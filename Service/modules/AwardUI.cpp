/*
 * Serves the prize exchange's six requests, each registered with a required session. Every handler
 * reads and checks its parameters first and refuses before touching the store, then works inside
 * one call to the database. All calls are read transactions except "PayOrder", which runs through
 * RequestTokens::write so a repeated token is placed once. Refusals from the ordering rules become
 * codes through RefusalCodes.
 */
#include "modules/AwardUI.h"

#include "domain/BeanLedger.h"
#include "domain/ExchangePrices.h"
#include "domain/ExchangeRecords.h"
#include "domain/OrderDesk.h"
#include "domain/PrizeCatalog.h"
#include "modules/OrderForm.h"
#include "modules/PageNumber.h"
#include "modules/RefusalCodes.h"
#include "modules/RequestTokens.h"

#include <string>
#include <variant>

namespace service {

namespace {

// The two values "GetLimit" answers in "Info".
constexpr const char* kMayTakeMore = "ok";
constexpr const char* kLimitReached = "no";

// "GetAwardList": one page of the prizes on sale, with the user's balance.
Reply getAwardList(const Request& request, ServiceContext& context)
{
    // A page number that is missing or unreadable is refused here, before any transaction is
    // opened.
    const auto asked = PageNumber::read(request.params());
    if (const auto* refusal = std::get_if<ErrorCode>(&asked))
        return Reply::failure(*refusal);
    const auto page = std::get<std::int64_t>(asked);
    return context.database->read([&](SQLite::Database& connection) {
        auto total = PrizeCatalog::countOnSale(connection);
        auto pages = PrizeCatalog::pageCount(total);
        // Only the upper bound is checked here, against the catalogue's current page count. With 3
        // pages, page 4 is refused with PageOutOfRange.
        if (page > pages)
            return Reply::failure(ErrorCode::PageOutOfRange);
        // The prizes keep the order pageOnSale returns them in, each rendered for the configured
        // site.
        auto prizes = nlohmann::json::array();
        for (const auto& prize : PrizeCatalog::pageOnSale(connection, page))
            prizes.push_back(prize.toReply(context.site));
        return Reply::success({
            { "Award", std::move(prizes) },
            { "CurPage", page },
            { "MaxPage", pages },
            { "MaxNum", total },
            { "Bean", BeanLedger::balance(connection, request.session->userId) },
        });
    });
}

// "GetAwardFullInfoById": one prize on sale.
Reply getAwardFullInfoById(const Request& request, ServiceContext& context)
{
    auto prizeId = request.params().integer("AwardId");
    if (!prizeId)
        return Reply::failure(ErrorCode::MissingParameter);
    return context.database->read([&](SQLite::Database& connection) {
        auto prize = PrizeCatalog::find(connection, *prizeId);
        // A prize that exists but is off sale gets the same answer as one that does not exist.
        if (!prize || !prize->onSale)
            return Reply::failure(ErrorCode::PrizeOffSale);
        return Reply::success(prize->toReply(context.site));
    });
}

// "GetLimit": whether the user's limit of a prize allows more.
Reply getLimit(const Request& request, ServiceContext& context)
{
    auto asked = OrderForm::limitQuestion(request.params());
    if (auto* error = std::get_if<ErrorCode>(&asked))
        return Reply::failure(*error);
    const auto& question = std::get<LimitQuestion>(asked);
    return context.database->read([&](SQLite::Database& connection) {
        auto prize = PrizeCatalog::find(connection, question.prizeId);
        if (!prize || !prize->onSale)
            return Reply::failure(ErrorCode::PrizeOffSale);
        // The order type the client names must be the prize's own, so a limit cannot be asked
        // under another type's rules.
        if (prize->orderType() != question.type)
            return Reply::failure(ErrorCode::UnknownOrderType);
        // `allowed` comes from OrderDesk::withinLimit for the prize and the requested count.
        bool allowed = OrderDesk::withinLimit(connection, request.session->userId, *prize, question.count);
        return Reply::success({ { "Info", allowed ? kMayTakeMore : kLimitReached } });
    });
}

// "PayOrder": an order of any type, paid in one transaction.
Reply payOrder(const Request& request, ServiceContext& context)
{
    auto read = OrderForm::order(request.params());
    if (auto* error = std::get_if<ErrorCode>(&read))
        return Reply::failure(*error);
    const auto& order = std::get<OrderRequest>(read);
    // The time is read once, outside the transaction, and the same value is passed to
    // OrderDesk::place.
    auto now = context.now();
    // `order` is parsed before the token's write, so a malformed order is refused without touching
    // the token.
    return RequestTokens::write(request, context, [&](SQLite::Database& connection) {
        auto outcome = OrderDesk::place(connection, request.session->userId, order, now);
        // A refusal from the ordering rules is turned into its reply here.
        if (auto* refusal = std::get_if<Refusal>(&outcome))
            return RefusalCodes::reply(*refusal);
        const auto& placed = std::get<PlacedOrder>(outcome);
        return Reply::success({ { "Order", placed.orderId }, { "NeedBean", placed.cost }, { "Bean", placed.balance } });
    });
}

// "GetAwardFullInfoByType": the prices of an exchange form and the balance.
Reply getAwardFullInfoByType(const Request& request, ServiceContext& context)
{
    auto number = request.params().integer("Type");
    if (!number)
        return Reply::failure(ErrorCode::MissingParameter);
    // An unknown form number is refused with UnknownOrderType without opening a transaction.
    auto form = ExchangePrices::formNumbered(*number);
    if (!form)
        return Reply::failure(ErrorCode::UnknownOrderType);
    return context.database->read([&](SQLite::Database& connection) {
        nlohmann::json body = nlohmann::json::object();
        int position = 0;
        // Keys are numbered by position in the order `offered` yields. If the form offers two
        // prices, the body holds "Arg0", "Arg1" and "Residue".
        for (const auto& offer : ExchangePrices::offered(connection, *form))
            body["Arg" + std::to_string(position++)] = offer.beans;
        // "Residue" is written after the prices, in the same read, so it matches the snapshot the
        // prices came from.
        body["Residue"] = BeanLedger::balance(connection, request.session->userId);
        return Reply::success(std::move(body));
    });
}

// "GetAwardRecord": one page of the user's exchange records.
Reply getAwardRecord(const Request& request, ServiceContext& context)
{
    const auto asked = PageNumber::read(request.params());
    if (const auto* refusal = std::get_if<ErrorCode>(&asked))
        return Reply::failure(*refusal);
    const auto page = std::get<std::int64_t>(asked);
    // The user id is copied out before the read so the lambda uses it directly.
    auto userId = request.session->userId;
    return context.database->read([&](SQLite::Database& connection) {
        auto total = ExchangeRecords::count(connection, userId);
        // As in "GetAwardList", only a page above the count is refused here.
        auto pages = ExchangeRecords::pageCount(total);
        if (page > pages)
            return Reply::failure(ErrorCode::PageOutOfRange);
        return Reply::success({
            { "Orders", ExchangeRecords::page(connection, userId, page) },
            { "CurPage", page },
            { "MaxPage", pages },
            { "MaxNum", total },
        });
    });
}

}

// Every method is registered with SessionPolicy::Required, so `request.session` is set in each
// handler above.
void AwardUI::registerIn(Handlers& handlers)
{
    handlers.add("AwardUI", "GetAwardList", SessionPolicy::Required, getAwardList);
    handlers.add("AwardUI", "GetAwardFullInfoById", SessionPolicy::Required, getAwardFullInfoById);
    handlers.add("AwardUI", "GetLimit", SessionPolicy::Required, getLimit);
    handlers.add("AwardUI", "PayOrder", SessionPolicy::Required, payOrder);
    handlers.add("AwardUI", "GetAwardFullInfoByType", SessionPolicy::Required, getAwardFullInfoByType);
    handlers.add("AwardUI", "GetAwardRecord", SessionPolicy::Required, getAwardRecord);
}

}
