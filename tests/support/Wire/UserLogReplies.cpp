/*
 * Builds GetUserLog log entries and whole reply pages; entries() feeds entry(), and page() wraps
 * any entries in a success envelope.
 */
#include "support/Wire/UserLogReplies.h"

#include "support/Wire/ServiceReplies.h"

kit::Value UserLogReplies::entry(int id, const std::string& message, const std::string& value, long long time)
{
    kit::Value entry = kit::Value::dictionary();
    entry.set("Id", id);
    entry.set("Message", message);
    entry.set("Value", value);
    entry.set("Time", time);
    return entry;
}

std::vector<kit::Value> UserLogReplies::entries(int firstId, int count, long long time)
{
    std::vector<kit::Value> list;
    for (int id = firstId; id < firstId + count; ++id) {
        // Odd ids are income and even ids are spending, so entries(1, 2, t) yields "+10" for id 1
        // and "-20" for id 2; a count of zero or less gives an empty list.
        const bool income = id % 2 == 1;
        list.push_back(entry(id, std::string(income ? "签到奖励 #" : "兑换奖品 #").append(std::to_string(id)),
                             std::string(income ? "+" : "-").append(std::to_string(id * 10)), time));
    }
    return list;
}

std::string UserLogReplies::page(int currentPage, int maxPage, int totalCount, const std::vector<kit::Value>& entries)
{
    kit::Value list = kit::Value::list();
    for (const auto& entry : entries)
        list.append(entry);
    kit::Value body = kit::Value::dictionary();
    body.set("CurPage", currentPage);
    body.set("MaxPage", maxPage);
    // The total is sent as given, not counted from `entries`, so a page can claim more entries
    // than it holds.
    body.set("MaxNum", totalCount);
    body.set("UserLog", list);
    return ServiceReplies::success(body);
}
