#pragma once

#include "LB_Utilities/ReloadableListView.h"

#include <memory>

// The activity centre's list of daily activities, in its least form: what the
// root tab bar asks of it when the second tab is entered (whether a page
// request is under way, and the reload from page 1). Its rows, its requests
// and its cells arrive with the activity centre itself; until then it shows
// nothing and a reload is only counted.
//
// The activity centre creates the list when its view is built and keeps it for
// its whole life. Main thread only.
class TakePartTableView : public ReloadableListView {
public:
    static std::shared_ptr<TakePartTableView> create(const kit::Rect& frame);

    TakePartTableView(Token token, const kit::Rect& frame);
};
