#pragma once

#include "LB_Utilities/ReloadableListView.h"

#include <memory>

// The activity centre's share-to-earn list, in its least form: what the root
// tab bar asks of it when the second tab is entered (whether its request is
// under way, and the reload from page 1). Its rows, its request and its share
// sheet arrive with the activity centre itself; until then it shows nothing
// and a reload is only counted.
//
// The activity centre creates the list when its view is built and keeps it for
// its whole life. Main thread only.
class ShareTableView : public ReloadableListView {
public:
    static std::shared_ptr<ShareTableView> create(const kit::Rect& frame);

    ShareTableView(Token token, const kit::Rect& frame);
};
