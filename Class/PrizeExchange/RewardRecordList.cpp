/*
 * Builds the record list on a PagedList keyed by order number and turns each AwardUI::RecordPage
 * into RewardGoods rows; the never-exchanged flag changes only when the PagedList takes the page.
 */
#include "PrizeExchange/RewardRecordList.h"

#include <cstddef>

namespace {

std::optional<long long> orderNumber(const std::shared_ptr<RewardGoods>& order)
{
    // An order number of zero counts as none, so such an order is never merged with another.
    if (!order || order->goodsOrder() == 0)
        return std::nullopt;
    return order->goodsOrder();
}

}

RewardRecordList::RewardRecordList()
    : pages_(orderNumber)
{
}

kit::RowChanges RewardRecordList::clear()
{
    neverExchanged_ = false;
    return pages_.clear();
}

std::optional<kit::RowChanges> RewardRecordList::applyPage(const Ticket& ticket, const AwardUI::RecordPage& reply)
{
    auto changes = pages_.apply(ticket, {.items = readOrders(reply.orders),
                                         .maxPage = reply.maxPage,
                                         .currentPage = reply.currentPage});
    if (changes)
        neverExchanged_ = reply.maxNumber == 0;
    return changes;
}

std::shared_ptr<RewardGoods> RewardRecordList::orderAtRow(int row) const
{
    const auto* order = pages_.at(row);
    return order ? *order : nullptr;
}

RewardRecordList::Orders RewardRecordList::readOrders(const kit::Value& orders)
{
    Orders read;
    // A reply whose orders field is not a list gives no orders.
    if (!orders.isList())
        return read;
    read.reserve(orders.size());
    for (std::size_t index = 0; index < orders.size(); ++index)
        read.push_back(RewardGoods::initRewardGoodsByDic(orders[index]));
    return read;
}
