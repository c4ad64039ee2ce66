#include "ActivityCentre/ShareTableView.h"

std::shared_ptr<ShareTableView> ShareTableView::create(const kit::Rect& frame)
{
    return std::make_shared<ShareTableView>(Token{}, frame);
}

ShareTableView::ShareTableView(Token token, const kit::Rect& frame) : ReloadableListView(token, frame) {}
