#pragma once

#include "MyAccount/UserLogTable.h"

#include <memory>

// The income and expense log's list of the tab "全部": every entry, income and
// spending alike, loaded when the screen opens.
//
// The income and expense screen owns it. Main thread only.
class AllTable : public UserLogTable {
public:
    static constexpr const char* kReuseIdentifier = "allCell";

    static std::shared_ptr<AllTable> create(const kit::Rect& frame);

    AllTable(Token token, const kit::Rect& frame);

    // Sends GetUserLog with "Type" "0" for the next page.
    void requestToGetUserAllIncome() { requestToGetUserLog(); }

    // Starts the load from the first page on the next turn of the main loop,
    // once the screen that opens with it has been laid out.
    void initObjects() override;
};
