/*
 * Only the constructor lives here; it passes the token and frame to the table view.
 */
#include "Presentation/ReloadableListView.h"

ReloadableListView::ReloadableListView(Token token, const kit::Rect& frame) : kit::TableView(token, frame) {}
