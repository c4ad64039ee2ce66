/*
 * Each default height returns the table's own matching setting, so a delegate that overrides none
 * of them gets uniform heights.
 */
#include "UI/TableViewDelegate.h"

#include "UI/TableView.h"

namespace kit {

double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    return tableView.rowHeight();
}

double TableViewDelegate::tableViewHeightForHeaderInSection(TableView& tableView, int)
{
    return tableView.sectionHeaderHeight();
}

double TableViewDelegate::tableViewHeightForFooterInSection(TableView& tableView, int)
{
    return tableView.sectionFooterHeight();
}

}
