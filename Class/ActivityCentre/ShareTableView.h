#pragma once

#include "UI/TableView.h"

#include <memory>

// The activity centre's share-to-earn list, in its least form: what the root
// tab bar asks of it when the second tab is entered (whether its request is
// under way, and the reload from page 1). Its rows, its request and its share
// sheet arrive with the activity centre itself; until then it shows nothing
// and a reload is only counted.
//
// The activity centre creates the list when its view is built and keeps it for
// its whole life. Main thread only.
class ShareTableView : public kit::TableView {
public:
    static std::shared_ptr<ShareTableView> create(const kit::Rect& frame);

    ShareTableView(Token token, const kit::Rect& frame);

    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }

    // Reloads the list from page 1; here it counts the reloads asked for.
    void initObjects() { ++reloadCount_; }
    int reloadCount() const { return reloadCount_; }

private:
    bool isRequesting_ = false;
    int reloadCount_ = 0;
};
