#pragma once

#include "MyAccount/UserLogTable.h"

#include <memory>

// The income and expense log's list of the tab "支出": the entries that took
// beans, loaded the first time its tab is shown.
//
// The income and expense screen owns it. Main thread only.
class OutTable : public UserLogTable {
public:
    static constexpr const char* kReuseIdentifier = "outCell";

    static std::shared_ptr<OutTable> create(const kit::Rect& frame);

    OutTable(Token token, const kit::Rect& frame);
};
