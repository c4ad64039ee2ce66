#pragma once

#include "LB_Utilities/PagedList.h"
#include "PrizeExchange/RewardGoods.h"
#include "UI/RowChanges.h"
#include "Wire/AwardUI.h"

#include <memory>
#include <optional>
#include <vector>

// What the exchange records show: the user's orders in the order their
// pages came, each read once into a RewardGoods. It has no view: each reply
// answers the table's row changes.
//
// The pages come through a PagedList keyed by the order number, so an order
// shows once however the list moved between two pages; an order without a
// number cannot be told from another and is always kept. A reply whose
// "CurPage" is not the page asked for adds nothing. A refresh (the orders
// changed) reads page 1 again on top of what shows: a new order goes on top,
// one held takes its new state in place. A user who never exchanged
// anything ("MaxNum" 0) wants the placeholder, until an order arrives.
class RewardRecordList {
public:
    using Orders = std::vector<std::shared_ptr<RewardGoods>>;
    using Pages = PagedList<std::shared_ptr<RewardGoods>>;
    using Ticket = Pages::Ticket;
    using AfterTimeout = Pages::AfterTimeout;

    RewardRecordList();

    // Starts again from page 1; the orders shown stay until it comes.
    void restart() { pages_.restart(); }
    // Starts again from page 1 with no orders.
    kit::RowChanges clear();
    Ticket requestPage() { return pages_.requestPage(); }
    Ticket requestRefresh() { return pages_.requestRefresh(); }
    Ticket again(const Ticket& ticket) { return pages_.again(ticket); }
    AfterTimeout timedOut(const Ticket& ticket) { return pages_.timedOut(ticket); }
    bool failed(const Ticket& ticket) { return pages_.failed(ticket); }

    // The table's changes for the reply of `ticket`; nothing when the reply
    // is stale, a duplicate or out of order. An empty page (no orders at
    // all, or none left past the last page) is taken like any other, so that
    // the request ends.
    std::optional<kit::RowChanges> applyPage(const Ticket& ticket, const AwardUI::RecordPage& reply);

    bool isRequesting() const { return pages_.isRequesting(); }
    // Whether resting at the end of the list asks for another page.
    bool hasNextPage() const { return pages_.hasNextPage(); }
    // Whether a page was taken since the list was last cleared.
    bool hasTakenPage() const { return pages_.hasTakenPage(); }
    const Orders& orders() const { return pages_.items(); }
    int size() const { return pages_.size(); }
    bool isEmpty() const { return pages_.isEmpty(); }
    // The order of `row`; nullptr outside the list.
    std::shared_ptr<RewardGoods> orderAtRow(int row) const;
    // Whether the placeholder "您还没有兑换任何奖品" shows.
    bool showsPlaceholder() const { return neverExchanged_ && pages_.isEmpty(); }

private:
    static Orders readOrders(const kit::Value& orders);

    Pages pages_;
    bool neverExchanged_ = false;
};
