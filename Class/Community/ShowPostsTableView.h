#pragma once

#include "LB_Utilities/ReloadableListView.h"

#include <memory>

// The show-off posts board, in its least form: what the root tab bar asks of
// it, through the activity centre, when the second tab is entered (whether a
// page request is under way, and the reload from page 1 of the list last
// chosen). Its posts, its requests and its cells arrive with the community
// itself; until then it shows nothing and a reload is only counted.
//
// The activity centre creates the list when its view is built and keeps it for
// its whole life. Main thread only.
class ShowPostsTableView : public ReloadableListView {
public:
    static std::shared_ptr<ShowPostsTableView> create(const kit::Rect& frame);

    ShowPostsTableView(Token token, const kit::Rect& frame);
};
