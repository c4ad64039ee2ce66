#pragma once

#include "UI/TableView.h"

// A list of the activity centre with the flag its feed raises while a page
// request is under way; the activity centre reads it when the second tab is
// entered, to reload from page 1 only the lists that are not requesting.
// Main thread only.
class ReloadableListView : public kit::TableView {
public:
    ReloadableListView(Token token, const kit::Rect& frame);

    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }

private:
    bool isRequesting_ = false;
};
