#pragma once

#include "UI/IndexPath.h"
#include "UI/ScrollViewDelegate.h"

#include <memory>

// What a TableView tells the object that shapes and watches it, besides the
// scroll events it inherits. Every method is optional; the heights default
// to the table's rowHeight(), sectionHeaderHeight() and
// sectionFooterHeight(). Heights of all rows are asked when the table loads
// its data; header and footer views when their section comes on screen.
// The table holds its delegate weakly.
namespace kit {

class TableView;
class View;

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual double tableViewHeightForHeaderInSection(TableView& tableView, int section);
    virtual double tableViewHeightForFooterInSection(TableView& tableView, int section);
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView& /*tableView*/, int /*section*/)
    {
        return nullptr;
    }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView& /*tableView*/, int /*section*/)
    {
        return nullptr;
    }
    // A tap selected the row (selecting it programmatically says nothing).
    virtual void tableViewDidSelectRowAtIndexPath(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
};

}
