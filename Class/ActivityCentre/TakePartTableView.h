#pragma once

#include "UI/TableView.h"

#include <memory>

// The activity centre's list of daily activities, in its least form: what the
// root tab bar asks of it when the second tab is entered (whether a page
// request is under way, and the reload from page 1). Its rows, its requests
// and its cells arrive with the activity centre itself; until then it shows
// nothing and a reload is only counted.
//
// The activity centre creates the list when its view is built and keeps it for
// its whole life. Main thread only.
class TakePartTableView : public kit::TableView {
public:
    static std::shared_ptr<TakePartTableView> create(const kit::Rect& frame);

    TakePartTableView(Token token, const kit::Rect& frame);

    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }

    // Reloads the list from page 1; here it counts the reloads asked for.
    void initObjects() { ++reloadCount_; }
    int reloadCount() const { return reloadCount_; }

private:
    bool isRequesting_ = false;
    int reloadCount_ = 0;
};
