/*
 * Overrides the table's row insertions and deletions. Each forwards to the base table with a fixed
 * animation, whatever the caller asked for.
 */
#include "TaskHall/TaskTableView.h"

std::shared_ptr<TaskTableView> TaskTableView::create(const kit::Rect& frame)
{
    return std::make_shared<TaskTableView>(Token{}, frame);
}

TaskTableView::TaskTableView(Token token, const kit::Rect& frame) : kit::TableView(token, frame) {}

void TaskTableView::insertRowsAtIndexPaths(const std::vector<kit::IndexPath>& indexPaths,
                                           kit::TableViewRowAnimation /*animation*/)
{
    // An empty index list skips the base call entirely.
    if (!indexPaths.empty()) {
        kit::TableView::insertRowsAtIndexPaths(indexPaths, kit::TableViewRowAnimation::None);
    }
}

void TaskTableView::deleteRowsAtIndexPaths(const std::vector<kit::IndexPath>& indexPaths,
                                           kit::TableViewRowAnimation /*animation*/)
{
    if (!indexPaths.empty()) {
        // Deletions always use Fade and insertions always use None.
        kit::TableView::deleteRowsAtIndexPaths(indexPaths, kit::TableViewRowAnimation::Fade);
    }
}
