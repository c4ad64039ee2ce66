#pragma once

#include "UI/TableView.h"

// What the root tab bar asks of each list of the activity centre when the
// second tab is entered: whether a request is under way, and a reload from
// page 1, which each list makes with its first-page request. Main thread
// only.
class ReloadableListView : public kit::TableView {
public:
    ReloadableListView(Token token, const kit::Rect& frame);

    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }

    virtual void initObjects() = 0;
    // Whether choosing the list's page in the activity centre should reload
    // it: a list that holds nothing loaded and has no page request under way
    // says so (a request under way, or waiting for its screen to come back,
    // brings the page without asking again).
    virtual bool needsLoadWhenChosen() const { return true; }

private:
    bool isRequesting_ = false;
};
