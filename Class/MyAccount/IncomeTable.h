#pragma once

#include "MyAccount/UserLogTable.h"

#include <memory>

// The income and expense log's list of the tab "收入": the entries that brought
// beans, loaded the first time its tab is shown.
//
// The income and expense screen owns it. Main thread only.
class IncomeTable : public UserLogTable {
public:
    static constexpr const char* kReuseIdentifier = "incomeCell";

    static std::shared_ptr<IncomeTable> create(const kit::Rect& frame);

    IncomeTable(Token token, const kit::Rect& frame);
};
