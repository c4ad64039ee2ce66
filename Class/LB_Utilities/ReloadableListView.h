#pragma once

#include "UI/TableView.h"

// What the root tab bar asks of each list of the activity centre when the
// second tab is entered: whether a request is under way, and a reload from
// page 1. A list that does not load anything yet counts the reloads asked
// for; the real lists replace initObjects() with their first-page request.
// Main thread only.
class ReloadableListView : public kit::TableView {
public:
    ReloadableListView(Token token, const kit::Rect& frame);

    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }

    virtual void initObjects();
    // Whether choosing the list's page in the activity centre should reload
    // it: a list that holds nothing loaded says so. A list that does not load
    // anything yet always does.
    virtual bool needsLoadWhenChosen() const { return true; }
    int reloadCount() const { return reloadCount_; }

private:
    bool isRequesting_ = false;
    int reloadCount_ = 0;
};
