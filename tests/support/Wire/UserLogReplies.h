#pragma once

#include "Foundation/Value.h"

#include <string>
#include <vector>

// Replies of MyCenterUI/GetUserLog for tests that script the service: one
// entry of the log and a page of entries in the envelope of a success.
class UserLogReplies {
public:
    // {"Id", "Message", "Value", "Time"} as the service sends them.
    static kit::Value entry(int id, const std::string& message, const std::string& value, long long time);
    // `count` entries numbered from `firstId`, alternately income and spending.
    static std::vector<kit::Value> entries(int firstId, int count, long long time);
    // {"flag":1,"body":{"CurPage","MaxPage","MaxNum","UserLog"}}.
    static std::string page(int currentPage, int maxPage, int totalCount, const std::vector<kit::Value>& entries);
};
