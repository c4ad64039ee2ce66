#pragma once

#include "MyAccount/UserLogTable.h"

#include <memory>

// The income and expense log's list of the tab "全部": every entry, income and
// spending alike, which the screen loads as it opens.
//
// The income and expense screen owns it. Main thread only.
class AllTable : public UserLogTable {
public:
    static constexpr const char* kReuseIdentifier = "allCell";

    static std::shared_ptr<AllTable> create(const kit::Rect& frame);

    AllTable(Token token, const kit::Rect& frame);
};
