/*
 * Draws one kind of log from a UserLogList that it holds weakly. It answers row counts, cells and
 * heights from that list, shows or removes the placeholder when the feed asks, and reports a flick
 * that rests at the bottom through the callback it was given. The answer to that callback decides
 * whether the footer shows.
 */
#include "MyAccount/UserLogTable.h"

#include "Presentation/ScreenMetrics.h"
#include "UI/IndexPath.h"
#include "UI/Screen.h"

UserLogTable::UserLogTable(Token token, const kit::Rect& frame, MyCenterUI::LogKind kind,
                           std::string reuseIdentifier)
    : kit::TableView(token, frame)
    , kind_(kind)
    , reuseIdentifier_(std::move(reuseIdentifier))
{
}

void UserLogTable::setUp(const std::shared_ptr<UserLogTable>& table)
{
    // The table is its own data source and delegate. setUp() takes the shared pointer, because
    // those are set as shared pointers, not from inside the constructor.
    table->setDataSource(table);
    table->setDelegate(table);
    table->setBackgroundColor(kit::Color::clear());
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table->footer_ = TablePullToLoadingView::create();
    // The footer starts hidden, and only a rest at the end that gets Asked back shows it.
    table->footer_->setHidden(true);
    table->setTableFooterView(table->footer_);
}

const UserLogList& UserLogTable::list() const
{
    // A static empty list lets list() return a reference even after the weak list has expired, so
    // the row count becomes 0.
    static const UserLogList kNothing;
    const auto list = list_.lock();
    return list ? *list : kNothing;
}

void UserLogTable::showPlaceholder(Placeholder placeholder)
{
    if (placeholder == Placeholder::Shown) {
        showTip();
        return;
    }
    if (placeholder_) {
        placeholder_->removeFromSuperview();
        placeholder_.reset();
    }
}

void UserLogTable::showTip()
{
    // The guard keeps repeated Shown calls from stacking placeholders.
    if (placeholder_)
        return;
    // The placeholder spans the whole screen and takes no touches, so scrolling and taps still
    // reach the table beneath it.
    placeholder_ = ViewTip::create({0, 0, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight()});
    placeholder_->setViewTipByImage(kit::Image::named(kPlaceholderImage, kit::Screen::main().scale()));
    placeholder_->setViewTipByContent(kPlaceholderText);
    placeholder_->setUserInteractionEnabled(false);
    addSubview(placeholder_);
}

void UserLogTable::scrollViewDidEndDecelerating(kit::ScrollView&)
{
    const double offset = contentOffset().y;
    // A negative offset, the list pulled down past its top, never counts as resting at the end.
    if (offset < 0)
        return;
    const double visibleBottom = offset + bounds().height() - contentInset().bottom;
    // Allows one point of slack. With an offset of 600, a height of 500 and a bottom inset of 20,
    // the visible bottom is 1080; a content height of 1080 is at the end (1080 > 1079), but 1100
    // is not.
    const bool atEnd = visibleBottom > contentSize().height - 1;
    // Resting anywhere but the end hides the footer, and so does an end with no page left.
    footer_->setHidden((atEnd ? restedAtEnd_() : NextPage::NoneLeft) != NextPage::Asked);
}

int UserLogTable::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return list().rowCount();
}

std::shared_ptr<IncomeCell> UserLogTable::cellFor(int row)
{
    auto cell = std::dynamic_pointer_cast<IncomeCell>(dequeueReusableCellWithIdentifier(reuseIdentifier_));
    if (!cell)
        cell = IncomeCell::create(reuseIdentifier_);
    // Each cell gets a freshly built UserLog, so its time text counts from the moment the row is
    // laid out.
    cell->setUserlog(UserLog::initWithDictionary(list().entryAtRow(row)));
    cell->initIncomeCell();
    return cell;
}

std::shared_ptr<kit::TableViewCell> UserLogTable::tableViewCellForRowAtIndexPath(kit::TableView&,
                                                                                 const kit::IndexPath& indexPath)
{
    return cellFor(indexPath.row());
}

double UserLogTable::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // The height is computed from a UserLog built the same way from the same row, so it matches
    // the cell.
    return IncomeCell::heightFor(UserLog::initWithDictionary(list().entryAtRow(indexPath.row())));
}
