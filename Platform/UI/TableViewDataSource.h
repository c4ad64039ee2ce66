#pragma once

#include "UI/IndexPath.h"

#include <memory>

// What a TableView asks for its content. The table holds its data source
// weakly. It asks for the number of sections first, then for the rows of
// each section, whenever it loads its data (reloadData, the first layout)
// and after each batch of row updates; it asks for the cell of a row only
// when that row comes on screen.
namespace kit {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView& /*tableView*/) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView& tableView, int section) = 0;
    // Typically a cell from TableView::dequeueReusableCellWithIdentifier(),
    // or a new one when that gives none.
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                          const IndexPath& indexPath) = 0;
};

}
