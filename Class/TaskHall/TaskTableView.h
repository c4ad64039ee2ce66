#pragma once

#include "UI/TableView.h"

#include <memory>
#include <vector>

// The task hall's table. Opening an app task inserts its rows under its head
// row and closing it deletes them again; a further page inserts rows at the
// end. Whatever row animation the caller asks for, inserted rows show in
// place at once, with their cells available as soon as the insertion
// returns, and deleted rows fade out.
//
// The two row updates override the platform table's own, so they hold for
// every caller, TableView::apply() included. Main thread only.
class TaskTableView : public kit::TableView {
public:
    static std::shared_ptr<TaskTableView> create(const kit::Rect& frame);

    TaskTableView(Token token, const kit::Rect& frame);

    // `animation` is not used: the rows come in without any animation.
    void insertRowsAtIndexPaths(const std::vector<kit::IndexPath>& indexPaths,
                                kit::TableViewRowAnimation animation) override;
    // `animation` is not used: the rows fade out.
    void deleteRowsAtIndexPaths(const std::vector<kit::IndexPath>& indexPaths,
                                kit::TableViewRowAnimation animation) override;
};
