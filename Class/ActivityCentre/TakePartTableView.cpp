#include "ActivityCentre/TakePartTableView.h"

std::shared_ptr<TakePartTableView> TakePartTableView::create(const kit::Rect& frame)
{
    return std::make_shared<TakePartTableView>(Token{}, frame);
}

TakePartTableView::TakePartTableView(Token token, const kit::Rect& frame) : ReloadableListView(token, frame) {}
