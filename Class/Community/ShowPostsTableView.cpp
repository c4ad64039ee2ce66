#include "Community/ShowPostsTableView.h"

std::shared_ptr<ShowPostsTableView> ShowPostsTableView::create(const kit::Rect& frame)
{
    return std::make_shared<ShowPostsTableView>(Token{}, frame);
}

ShowPostsTableView::ShowPostsTableView(Token token, const kit::Rect& frame) : ReloadableListView(token, frame) {}
