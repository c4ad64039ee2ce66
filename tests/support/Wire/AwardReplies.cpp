/*
 * Builds AwardUI replies and the balance reply from structs. prize and record each make a single
 * dictionary for a test to place in a page. awardPage and recordPage wrap lists of those
 * dictionaries with paging fields. Every function that returns text wraps its body with
 * ServiceReplies::success. Optional fields are sent only when set, so the same builders give both
 * full and partial dictionaries.
 */
#include "support/Wire/AwardReplies.h"

#include "support/Wire/ServiceReplies.h"

#include <cstddef>

namespace {

// An empty optional leaves the key out entirely rather than sending null.
void setWhenGiven(kit::Value& dictionary, const std::string& key, const std::optional<std::string>& value)
{
    if (value)
        dictionary.set(key, *value);
}

// Copies the entries in order; an empty vector still gives an empty JSON list.
kit::Value listOf(const std::vector<kit::Value>& values)
{
    kit::Value list = kit::Value::list();
    for (const kit::Value& value : values)
        list.append(value);
    return list;
}

}

kit::Value AwardReplies::prize(const Prize& prize)
{
    kit::Value award = kit::Value::dictionary();
    // The id text names the defaults: awardId 3 gives "奖品3" and "礼品3".
    const std::string id = std::to_string(prize.awardId);
    award.set("AwardId", prize.awardId);
    award.set("Name", prize.name.value_or("奖品" + id));
    award.set("Introduce", prize.introduce.value_or("礼品" + id));
    award.set("Img", prize.image);
    award.set("NeedBean", prize.needBean);
    award.set("Stock", prize.stock);
    award.set("Type", prize.type);
    // Limit and Perman are sent only when the test sets them.
    if (prize.limit)
        award.set("Limit", *prize.limit);
    if (prize.perman)
        award.set("Perman", *prize.perman);
    award.set("Detail", prize.detail);
    return award;
}

std::vector<kit::Value> AwardReplies::prizes(int count, int first)
{
    std::vector<kit::Value> list;
    // Each prize has default fields and only its id set.
    for (int id = first; id < first + count; ++id)
        list.push_back(prize({.awardId = id}));
    return list;
}

std::string AwardReplies::awardPage(const AwardPage& page)
{
    kit::Value body = kit::Value::dictionary();
    // The awards are ready-made Values, so a page can hold partial or hand-built dictionaries.
    body.set("Award", listOf(page.awards));
    body.set("CurPage", page.currentPage);
    body.set("MaxPage", page.maxPage);
    body.set("Bean", page.bean);
    return ServiceReplies::success(body);
}

std::string AwardReplies::prizeDetail(const Prize& detail)
{
    return ServiceReplies::success(prize(detail));
}

std::string AwardReplies::limit(const std::string& info)
{
    kit::Value body = kit::Value::dictionary();
    body.set("Info", info);
    return ServiceReplies::success(body);
}

std::string AwardReplies::prices(const std::vector<int>& prices, long long residue)
{
    kit::Value body = kit::Value::dictionary();
    // Prices {10, 20} give "Arg0": 10 and "Arg1": 20 beside "Residue"; no count is sent.
    for (std::size_t index = 0; index < prices.size(); ++index)
        body.set("Arg" + std::to_string(index), prices[index]);
    body.set("Residue", residue);
    return ServiceReplies::success(body);
}

kit::Value AwardReplies::record(const Record& record)
{
    kit::Value order = kit::Value::dictionary();
    order.set("Type", record.type);
    order.set("Order", record.order);
    order.set("Status", record.status);
    order.set("Time", record.time);
    // This key is lower case, unlike the others, and is kept as written.
    order.set("product", record.product);
    setWhenGiven(order, "Ps", record.ps);
    setWhenGiven(order, "Phone", record.phone);
    setWhenGiven(order, "Address", record.address);
    setWhenGiven(order, "Card", record.card);
    setWhenGiven(order, "Code", record.code);
    setWhenGiven(order, "QQ", record.qq);
    setWhenGiven(order, "Account", record.account);
    return order;
}

std::string AwardReplies::recordPage(const RecordPage& page)
{
    kit::Value body = kit::Value::dictionary();
    body.set("Orders", listOf(page.orders));
    body.set("CurPage", page.currentPage);
    body.set("MaxPage", page.maxPage);
    // MaxNum defaults to the number of orders on this page, so 3 orders and no maxNumber give 3.
    body.set("MaxNum", page.maxNumber.value_or(static_cast<int>(page.orders.size())));
    return ServiceReplies::success(body);
}

std::string AwardReplies::userInfo(long long bean)
{
    kit::Value body = kit::Value::dictionary();
    body.set("Bean", bean);
    return ServiceReplies::success(body);
}
