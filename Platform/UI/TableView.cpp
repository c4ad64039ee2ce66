/*
 * Lays out and shows a scrolling list of sections of rows. The data source gives counts and cells
 * and the delegate gives heights and section views; reloadData measures everything into layout_,
 * and tileCells keeps visibleCells_ and the header and footer maps in step with what the content
 * offset reveals, recycling cells that scroll out. Row inserts, deletes and reloads collect in
 * pending_, are checked against the new counts, and are applied by moving kept cells to their new
 * index paths and measuring only changed rows. Setters mark needsReload_, and queries and
 * layoutSubviews load first through ensureLoaded.
 */
#include "UI/TableView.h"

#include "UI/Touch.h"
#include "UI/VisibleCellTiler.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace kit {

namespace {

// Which rows of one section a batch of updates touched: deleted and reloaded
// rows by their place before it, inserted rows by their place after it.
struct SectionChanges {
    std::vector<int> deleted;
    std::vector<int> reloaded;
    std::vector<int> inserted;

    // True when the batch touched no row of this section.
    bool isEmpty() const { return deleted.empty() && reloaded.empty() && inserted.empty(); }
    // Whether the batch only added rows after the `rowsBefore` the section
    // had. The batch was checked against the counts, so those rows are then
    // exactly the ones after them.
    bool onlyAppends(int rowsBefore) const
    {
        // A section of 10 rows with inserts at 10 and 11 only appends, while an insert at 3, or
        // any delete or reload, does not.
        return deleted.empty() && reloaded.empty() &&
               std::all_of(inserted.begin(), inserted.end(), [&](int row) { return row >= rowsBefore; });
    }
};

// Sorts every index path of the batch into its section's list by kind; paths whose section is
// outside 0..sections-1 are dropped, and any kind other than Insert and Delete counts as a reload.
std::vector<SectionChanges> changesBySection(const std::vector<TableView::RowUpdate>& updates, int sections)
{
    std::vector<SectionChanges> changes(static_cast<std::size_t>(sections));
    for (const TableView::RowUpdate& update : updates) {
        for (const IndexPath& indexPath : update.indexPaths) {
            if (indexPath.section() < 0 || indexPath.section() >= sections) {
                continue;
            }
            SectionChanges& section = changes[static_cast<std::size_t>(indexPath.section())];
            auto& rows = update.kind == TableView::RowUpdate::Kind::Insert   ? section.inserted
                         : update.kind == TableView::RowUpdate::Kind::Delete ? section.deleted
                                                                             : section.reloaded;
            rows.push_back(indexPath.row());
        }
    }
    return changes;
}

std::vector<bool> marks(const std::vector<int>& rows, std::size_t count)
{
    // A row outside 0..count-1 is ignored rather than marked.
    std::vector<bool> marked(count, false);
    for (const int row : rows) {
        if (row >= 0 && static_cast<std::size_t>(row) < count) {
            marked[static_cast<std::size_t>(row)] = true;
        }
    }
    return marked;
}

// The heights of a section after a batch: a row kept keeps its height, an
// inserted or reloaded row is measured. The batch was checked against the
// counts, so the kept rows fill exactly the places not inserted.
std::vector<double> heightsAfterUpdates(const std::vector<double>& before, const SectionChanges& changes,
                                        int rowsAfter, const std::function<double(int row)>& measureRow)
{
    const auto deleted = marks(changes.deleted, before.size());
    const auto reloaded = marks(changes.reloaded, before.size());
    const auto inserted = marks(changes.inserted, static_cast<std::size_t>(rowsAfter));
    std::vector<double> after(static_cast<std::size_t>(rowsAfter));
    // old walks the rows before the batch in step with the places after it.
    std::size_t old = 0;
    for (std::size_t row = 0; row < after.size(); ++row) {
        if (inserted[row]) {
            after[row] = measureRow(static_cast<int>(row));
            continue;
        }
        // Deleted old rows take no place after the batch, so they are skipped.
        while (old < before.size() && deleted[old]) {
            ++old;
        }
        // Heights [10, 20, 30] with old row 1 deleted and a row inserted at 0 give [measured, 10,
        // 30]: place 0 is measured, place 1 takes old row 0, place 2 skips the deleted old row 1
        // and takes 30. A reloaded row, or one past the old end, is measured.
        after[row] = old >= before.size() || reloaded[old] ? measureRow(static_cast<int>(row)) : before[old];
        ++old;
    }
    return after;
}

}

std::shared_ptr<TableView> TableView::create(const Rect& frame)
{
    return std::make_shared<TableView>(Token{}, frame);
}

TableView::TableView(Token token, const Rect& frame) : ScrollView(token, frame)
{
    // Vertical bounce is always on, so even a list shorter than the table can be dragged.
    setAlwaysBounceVertical(true);
    setBackgroundColor(Color::white());
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    // Loading waits for the next layout pass or query instead of happening here, so several
    // setters in a row lead to a single reload.
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    // The table keeps its own typed pointer for height and view queries, while the scroll view
    // gets the same object for scroll events.
    tableDelegate_ = delegate;
    ScrollView::setDelegate(std::move(delegate));
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double height)
{
    rowHeight_ = height;
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height)
{
    sectionHeaderHeight_ = height;
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height)
{
    sectionFooterHeight_ = height;
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    separatorStyle_ = style;
    // Only shown cells are updated here; cells placed later get the style in placeCell.
    for (const auto& [indexPath, cell] : visibleCells_) {
        cell->setSeparator(separatorStyle_, separatorColor_, kDefaultSeparatorInsetPoints);
    }
}

void TableView::setSeparatorColor(const Color& color)
{
    separatorColor_ = color;
    // Reuses setSeparatorStyle to push the new color to the shown cells.
    setSeparatorStyle(separatorStyle_);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (tableHeaderView_) {
        tableHeaderView_->removeFromSuperview();
    }
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) {
        addSubview(tableHeaderView_);
    }
    // The header height comes from the view's own bounds, so a view's height must be set before it
    // is handed in.
    placeTableHeaderAndFooterInLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (tableFooterView_) {
        tableFooterView_->removeFromSuperview();
    }
    tableFooterView_ = std::move(view);
    if (tableFooterView_) {
        addSubview(tableFooterView_);
    }
    placeTableHeaderAndFooterInLayout();
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    // Returns whatever the reuse pool holds for the identifier; recycled cells enter that pool
    // through recycle.
    return reusePool_.dequeue(identifier);
}

void TableView::reloadData()
{
    needsReload_ = false;
    // Drops all shown cells and section views and forgets the selection, highlight and tracked
    // touch, since their index paths may no longer exist.
    clearShownViews();
    selectedRow_.reset();
    highlightedRow_.reset();
    rowTouch_.reset();
    const auto source = dataSource();
    // A negative section count from the data source is treated as zero, as are negative row counts
    // in askRowCounts.
    const int sections = source ? std::max(0, source->numberOfSectionsInTableView(*this)) : 0;
    measureAll(source ? askRowCounts(*source, sections) : std::vector<int>{});
}

std::vector<int> TableView::askRowCounts(TableViewDataSource& source, int sections)
{
    std::vector<int> counts;
    counts.reserve(static_cast<std::size_t>(std::max(0, sections)));
    for (int section = 0; section < sections; ++section) {
        counts.push_back(std::max(0, source.tableViewNumberOfRowsInSection(*this, section)));
    }
    return counts;
}

void TableView::measureAll(const std::vector<int>& rowCounts)
{
    std::vector<TableViewLayout::Section> sections(rowCounts.size());
    for (std::size_t index = 0; index < rowCounts.size(); ++index) {
        const int section = static_cast<int>(index);
        // Every row of every section is measured here, so the delegate is asked once per row on
        // each full load.
        sections[index] = {.headerHeight = headerHeightOf(section),
                           .footerHeight = footerHeightOf(section),
                           .rowHeights = measureRows(section, 0, rowCounts[index])};
    }
    // The content size changes at once; cells are placed on the next layout pass.
    layout_ = TableViewLayout(tableHeaderHeight(), sections, tableFooterHeight());
    updateContentSize();
    setNeedsLayout();
}

void TableView::measureUpdates(const std::vector<int>& rowCounts)
{
    // The batch was checked against the counts, so the sections are those
    // laid out before it. Rows added at a section's end (a page taken in)
    // are measured and laid out alone; a section with any other change has
    // its rows laid out again, measuring only those inserted or reloaded.
    const int sections = layout_.numberOfSections();
    const auto changes = changesBySection(lastUpdates_, sections);
    for (int section = 0; section < sections; ++section) {
        // Headers and footers of every section are asked again, even for sections with no row
        // changes.
        layout_.setSectionHeaderAndFooter(section, headerHeightOf(section), footerHeightOf(section));
        const SectionChanges& touched = changes[static_cast<std::size_t>(section)];
        const int rowsBefore = layout_.numberOfRows(section);
        const int rowsAfter = rowCounts[static_cast<std::size_t>(section)];
        // An untouched section keeps its row heights.
        if (touched.isEmpty()) {
            continue;
        }
        if (touched.onlyAppends(rowsBefore)) {
            // A section of 10 rows growing to 12 by inserts at 10 and 11 measures rows 10 and 11
            // only.
            layout_.appendRows(section, measureRows(section, rowsBefore, rowsAfter));
            continue;
        }
        // heightsAfterUpdates keeps the heights of unchanged rows and calls back into measureRow
        // for inserted and reloaded ones.
        layout_.replaceRows(section, heightsAfterUpdates(layout_.rowHeights(section), touched, rowsAfter,
                                                         [&](int row) { return measureRow(row, section); }));
    }
    updateContentSize();
    setNeedsLayout();
}

std::vector<double> TableView::measureRows(int section, int first, int end)
{
    std::vector<double> heights;
    heights.reserve(static_cast<std::size_t>(std::max(0, end - first)));
    for (int row = first; row < end; ++row) {
        heights.push_back(measureRow(row, section));
    }
    return heights;
}

double TableView::measureRow(int row, int section)
{
    const auto shape = delegate();
    // With a delegate every row is asked of it, so rowHeight_ is used only when there is none.
    return shape ? shape->tableViewHeightForRowAtIndexPath(*this, IndexPath::indexPathForRowInSection(row, section))
                 : rowHeight_;
}

double TableView::headerHeightOf(int section)
{
    const auto shape = delegate();
    // As with rows, sectionHeaderHeight_ is used only without a delegate.
    return shape ? shape->tableViewHeightForHeaderInSection(*this, section) : sectionHeaderHeight_;
}

double TableView::footerHeightOf(int section)
{
    const auto shape = delegate();
    return shape ? shape->tableViewHeightForFooterInSection(*this, section) : sectionFooterHeight_;
}

double TableView::tableHeaderHeight() const
{
    // Table header and footer heights come from the views' bounds, not from the delegate.
    return tableHeaderView_ ? tableHeaderView_->bounds().size.height : 0;
}

double TableView::tableFooterHeight() const
{
    return tableFooterView_ ? tableFooterView_->bounds().size.height : 0;
}

void TableView::placeTableHeaderAndFooterInLayout()
{
    layout_.setTableHeaderAndFooter(tableHeaderHeight(), tableFooterHeight());
    updateContentSize();
    setNeedsLayout();
}

void TableView::updateContentSize()
{
    // The content width tracks the table's width, so rows are always as wide as the table.
    setContentSize({bounds().size.width, layout_.contentHeight()});
    // Content that got shorter than the offset scrolled to brings the offset back.
    const Point offset = contentOffset();
    const double maximum = maximumContentOffset().y;
    // Skipped while the user drags or the view decelerates, so the offset is not pulled from under
    // a moving gesture.
    if (!isDragging() && !isDecelerating() && offset.y > maximum) {
        setContentOffset({offset.x, maximum});
    }
}

void TableView::ensureLoaded()
{
    // reloadData clears the flag first, so every query loads at most once per change that set it.
    if (needsReload_) {
        reloadData();
    }
}

void TableView::layoutSubviews()
{
    ensureLoaded();
    // A width change resizes the content width without remeasuring any row.
    if (contentSize().width != bounds().size.width) {
        updateContentSize();
    }
    tileCells();
}

double TableView::visibleTop() const
{
    return contentOffset().y;
}

double TableView::visibleBottom() const
{
    return contentOffset().y + bounds().size.height;
}

void TableView::tileCells()
{
    const double top = visibleTop();
    const double bottom = visibleBottom();
    // From the rows the layout places between the visible top and bottom and the cells shown now,
    // the tiler gives the index paths to recycle and those to make.
    const auto changes = VisibleCellTiler::tile(layout_.rowsBetween(top, bottom), visibleCells_);
    for (const IndexPath& gone : changes.toRecycle) {
        // extract removes the map entry and hands back its cell in one step, so the map never
        // holds a cell that is already in the pool.
        recycle(visibleCells_.extract(gone).mapped());
    }
    const auto source = dataSource();
    for (const IndexPath& indexPath : changes.toMake) {
        // A null cell, or no data source, leaves that row without a cell.
        if (auto cell = source ? source->tableViewCellForRowAtIndexPath(*this, indexPath) : nullptr) {
            visibleCells_[indexPath] = std::move(cell);
        }
    }
    // Every shown cell is placed again so frames follow height and width changes.
    for (const auto& [indexPath, cell] : visibleCells_) {
        placeCell(indexPath, cell);
    }
    tileSectionViews(top, bottom);
    placeTableHeaderAndFooter();
}

void TableView::placeCell(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell)
{
    const Rect frame{0, layout_.rowTop(indexPath), bounds().size.width, layout_.rowHeight(indexPath)};
    // Frame and selection are set only when they differ, so an unchanged cell is not touched on
    // each scroll step.
    if (cell->frame() != frame) {
        cell->setFrame(frame);
    }
    // A cell joins the table on first placement, at index 0 so it lies below section views and the
    // table header and footer; its separator is set only then.
    if (cell->superview().get() != this) {
        cell->setSeparator(separatorStyle_, separatorColor_, kDefaultSeparatorInsetPoints);
        insertSubviewAt(cell, 0);
    }
    const bool selected = selectedRow_ == indexPath;
    if (cell->isSelected() != selected) {
        cell->setSelected(selected);
    }
}

void TableView::tileSectionViews(double top, double bottom)
{
    const auto sections = layout_.sectionsBetween(top, bottom);
    // Section views whose section has left the visible range are removed and forgotten;
    // std::binary_search needs sectionsBetween to list sections in ascending order.
    auto dropHidden = [&](std::map<int, std::shared_ptr<View>>& views) {
        for (auto shown = views.begin(); shown != views.end();) {
            if (std::binary_search(sections.begin(), sections.end(), shown->first)) {
                ++shown;
                continue;
            }
            if (shown->second) {
                shown->second->removeFromSuperview();
            }
            shown = views.erase(shown);
        }
    };
    dropHidden(headerViews_);
    dropHidden(footerViews_);

    const auto shape = delegate();
    const double width = bounds().size.width;
    // Headers float at the top edge inside the content inset, footers at the bottom edge.
    const double floatTop = top + contentInset().top;
    const double floatBottom = bottom - contentInset().bottom;
    for (const int section : sections) {
        const double sectionTop = layout_.sectionTop(section);
        const double header = layout_.headerHeight(section);
        const double footer = layout_.footerHeight(section);
        const double footerTop = layout_.footerTop(section);
        if (header > 0) {
            if (!headerViews_.contains(section)) {
                // A null view is stored too, so the delegate is asked once per section while it
                // stays in range.
                headerViews_[section] = shape ? shape->tableViewViewForHeaderInSection(*this, section) : nullptr;
            }
            if (const auto& view = headerViews_[section]) {
                // The header sticks to the visible top but stays in its section: with sectionTop
                // 100, header 30 and footerTop 400, a floatTop of 250 puts it at 250, one of 390
                // at 400 - 30 = 370, and one of 50 leaves it at 100.
                const double y = std::max(sectionTop, std::min(floatTop, footerTop - header));
                view->setFrame({0, y, width, header});
                addSubview(view);
            }
        }
        if (footer > 0) {
            if (!footerViews_.contains(section)) {
                footerViews_[section] = shape ? shape->tableViewViewForFooterInSection(*this, section) : nullptr;
            }
            if (const auto& view = footerViews_[section]) {
                // The footer sticks to the visible bottom but stays between the header's end and
                // its own place: with sectionTop 100, header 30, footerTop 400 and footer 20, a
                // floatBottom of 300 gives max(280, 130) = 280, and one of 500 gives min(400, 480)
                // = 400.
                const double y = std::min(footerTop, std::max(floatBottom - footer, sectionTop + header));
                view->setFrame({0, y, width, footer});
                addSubview(view);
            }
        }
    }
}

void TableView::placeTableHeaderAndFooter()
{
    const double width = bounds().size.width;
    if (tableHeaderView_) {
        // The table header stays at the content top with its own height.
        tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->bounds().size.height});
    }
    if (tableFooterView_) {
        tableFooterView_->setFrame({0, layout_.tableFooterTop(), width, tableFooterView_->bounds().size.height});
    }
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell)
{
    reusePool_.recycle(cell);
}

void TableView::clearShownViews()
{
    // Cells return to the pool; section views are simply dropped, and the delegate is asked for
    // them anew.
    for (const auto& [indexPath, cell] : visibleCells_) {
        recycle(cell);
    }
    visibleCells_.clear();
    for (auto* views : {&headerViews_, &footerViews_}) {
        for (const auto& [section, view] : *views) {
            if (view) {
                view->removeFromSuperview();
            }
        }
        views->clear();
    }
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation)
{
    record(RowUpdate::Kind::Insert, indexPaths, animation);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation)
{
    record(RowUpdate::Kind::Delete, indexPaths, animation);
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation)
{
    record(RowUpdate::Kind::Reload, indexPaths, animation);
}

void TableView::beginUpdates()
{
    // Only the outermost beginUpdates starts a fresh batch; nested pairs add to it.
    if (updateDepth_++ == 0) {
        pending_.clear();
    }
}

void TableView::endUpdates()
{
    // An endUpdates without a matching beginUpdates is ignored.
    if (updateDepth_ == 0) {
        return;
    }
    if (--updateDepth_ == 0) {
        applyUpdates();
    }
}

void TableView::apply(const RowChanges& changes, TableViewRowAnimation animation)
{
    // A change set that reloads the table skips the batch entirely.
    if (changes.reloadsTable) {
        reloadData();
        return;
    }
    if (changes.isEmpty()) {
        return;
    }
    // Deletions, reloads and insertions go into one batch, so they are checked and applied
    // together against a single set of counts.
    beginUpdates();
    if (!changes.deletions.empty()) {
        deleteRowsAtIndexPaths(changes.deletions, animation);
    }
    if (!changes.reloads.empty()) {
        reloadRowsAtIndexPaths(changes.reloads, animation);
    }
    if (!changes.insertions.empty()) {
        insertRowsAtIndexPaths(changes.insertions, animation);
    }
    endUpdates();
}

void TableView::record(RowUpdate::Kind kind, const std::vector<IndexPath>& indexPaths,
                       TableViewRowAnimation animation)
{
    // Outside a batch each call is its own batch, applied at once.
    if (updateDepth_ == 0) {
        pending_.clear();
    }
    pending_.push_back({kind, indexPaths, animation});
    if (updateDepth_ == 0) {
        applyUpdates();
    }
}

void TableView::applyUpdates()
{
    // The batch moves to lastUpdates_, which countMismatch, rowAfterUpdates and measureUpdates all
    // read, and pending_ is left empty for the next one.
    lastUpdates_ = std::move(pending_);
    pending_.clear();
    const auto source = dataSource();
    if (needsReload_ || !source) {
        // Nothing shows yet (or nothing can): loading is all there is to do.
        reloadData();
        return;
    }
    const int sections = std::max(0, source->numberOfSectionsInTableView(*this));
    const auto counts = askRowCounts(*source, sections);
    // A section of 5 rows with 2 inserts and 1 delete must now report 6 rows. On any mismatch the
    // table reloads in full; debug builds then throw with the reason, release builds just return.
    if (const std::string fault = countMismatch(counts, sections); !fault.empty()) {
        reloadData();
#ifndef NDEBUG
        throw std::logic_error("TableView: invalid update: " + fault);
#else
        return;
#endif
    }

    std::map<IndexPath, std::shared_ptr<TableViewCell>> carried;
    for (const auto& [before, cell] : visibleCells_) {
        // Cells of deleted and reloaded rows are recycled; kept cells move to their new index
        // paths, so tileCells makes cells only for new or reloaded rows.
        if (const auto after = rowAfterUpdates(before, false)) {
            carried[*after] = cell;
        } else {
            recycle(cell);
        }
    }
    visibleCells_ = std::move(carried);
    // Selection and highlight follow their rows, and are dropped when the row was deleted or
    // reloaded.
    selectedRow_ = selectedRow_ ? rowAfterUpdates(*selectedRow_, false) : std::nullopt;
    highlightedRow_ = highlightedRow_ ? rowAfterUpdates(*highlightedRow_, false) : std::nullopt;
    // Heights are remeasured before tiling, so cells are placed at their new frames.
    measureUpdates(counts);
    tileCells();

    // Only rows that now show a cell animate: inserted ones at the path given, reloaded ones at
    // the path they moved to. Deleted rows have no cell left to animate.
    for (const RowUpdate& update : lastUpdates_) {
        if (update.kind == RowUpdate::Kind::Delete) {
            continue;
        }
        for (const IndexPath& given : update.indexPaths) {
            const auto after = update.kind == RowUpdate::Kind::Insert ? std::optional(given)
                                                                      : rowAfterUpdates(given, true);
            if (!after) {
                continue;
            }
            if (const auto shown = visibleCells_.find(*after); shown != visibleCells_.end()) {
                animateIn(shown->second, update.animation);
            }
        }
    }
}

std::string TableView::countMismatch(const std::vector<int>& rowCounts, int sections) const
{
    // A row batch may not change the number of sections.
    if (sections != layout_.numberOfSections()) {
        return "the number of sections changed from " + std::to_string(layout_.numberOfSections()) + " to " +
               std::to_string(sections);
    }
    std::vector<int> inserted(static_cast<std::size_t>(sections), 0);
    std::vector<int> deleted(static_cast<std::size_t>(sections), 0);
    std::vector<IndexPath> allInserted;
    std::vector<IndexPath> allDeleted;
    for (const RowUpdate& update : lastUpdates_) {
        for (const IndexPath& indexPath : update.indexPaths) {
            const int section = indexPath.section();
            if (update.kind == RowUpdate::Kind::Insert) {
                // Inserts are checked against the counts after the batch, deletes and reloads
                // against the layout before it.
                if (section < 0 || section >= sections || indexPath.row() < 0 ||
                    indexPath.row() >= rowCounts[static_cast<std::size_t>(section)]) {
                    return "row " + indexPath.description() + " inserted outside the rows after the update";
                }
                ++inserted[static_cast<std::size_t>(section)];
                allInserted.push_back(indexPath);
                continue;
            }
            if (!layout_.contains(indexPath)) {
                return "row " + indexPath.description() + " updated outside the rows before the update";
            }
            if (update.kind == RowUpdate::Kind::Delete) {
                ++deleted[static_cast<std::size_t>(section)];
                allDeleted.push_back(indexPath);
            }
        }
    }
    for (auto* paths : {&allInserted, &allDeleted}) {
        std::sort(paths->begin(), paths->end());
        // After sorting, equal paths sit side by side, so adjacent_find spots any path inserted
        // twice or deleted twice.
        if (std::adjacent_find(paths->begin(), paths->end()) != paths->end()) {
            return "a row inserted or deleted twice in one update";
        }
    }
    for (int section = 0; section < sections; ++section) {
        const auto index = static_cast<std::size_t>(section);
        // Rows before, plus inserts, minus deletes: 5 + 2 - 1 = 6.
        const int expected = layout_.numberOfRows(section) + inserted[index] - deleted[index];
        if (rowCounts[index] != expected) {
            return "section " + std::to_string(section) + " has " + std::to_string(rowCounts[index]) +
                   " rows after the update, but " + std::to_string(layout_.numberOfRows(section)) + " before + " +
                   std::to_string(inserted[index]) + " inserted - " + std::to_string(deleted[index]) +
                   " deleted = " + std::to_string(expected);
        }
    }
    return {};
}

std::optional<IndexPath> TableView::rowAfterUpdates(const IndexPath& before, bool keepReloaded) const
{
    std::vector<int> deleted;
    std::vector<int> inserted;
    bool reloaded = false;
    for (const RowUpdate& update : lastUpdates_) {
        for (const IndexPath& indexPath : update.indexPaths) {
            if (indexPath.section() != before.section()) {
                continue;
            }
            switch (update.kind) {
            case RowUpdate::Kind::Delete:
                deleted.push_back(indexPath.row());
                break;
            case RowUpdate::Kind::Insert:
                inserted.push_back(indexPath.row());
                break;
            case RowUpdate::Kind::Reload:
                reloaded = reloaded || indexPath == before;
                break;
            }
        }
    }
    // A deleted row has no place after the batch, and neither does a reloaded row unless
    // keepReloaded asks where its new cell sits.
    if (std::find(deleted.begin(), deleted.end(), before.row()) != deleted.end() || (reloaded && !keepReloaded)) {
        return std::nullopt;
    }
    // Row 3 with row 1 deleted and rows 0 and 3 inserted: 3 - 1 = 2, then the insert at 0 (at or
    // before 2) makes 3, and the insert at 3 (at or before 3) makes 4.
    int row = before.row() -
              static_cast<int>(std::count_if(deleted.begin(), deleted.end(), [&](int gone) { return gone < before.row(); }));
    // Ascending order matters: each insert at or before the running place pushes it down, and that
    // push can bring a later insert into range.
    std::sort(inserted.begin(), inserted.end());
    for (const int added : inserted) {
        if (added <= row) {
            ++row;
        }
    }
    return IndexPath::indexPathForRowInSection(row, before.section());
}

void TableView::animateIn(const std::shared_ptr<TableViewCell>& cell, TableViewRowAnimation animation)
{
    // The animation ends at the frame the tiling just gave the cell.
    const Rect target = cell->frame();
    Rect start = target;
    switch (animation) {
    case TableViewRowAnimation::None:
        return;
    case TableViewRowAnimation::Fade:
    case TableViewRowAnimation::Middle:
    case TableViewRowAnimation::Automatic:
        // Fade, Middle and Automatic all fade in from transparent.
        cell->setAlpha(0);
        View::animate(kRowAnimationSeconds, [cell] { cell->setAlpha(1); });
        return;
    case TableViewRowAnimation::Right:
        // Right and Left slide in from one full row width to that side; Top and Bottom from one
        // row height above or below.
        start = target.offsetBy(target.size.width, 0);
        break;
    case TableViewRowAnimation::Left:
        start = target.offsetBy(-target.size.width, 0);
        break;
    case TableViewRowAnimation::Top:
        start = target.offsetBy(0, -target.size.height);
        break;
    case TableViewRowAnimation::Bottom:
        start = target.offsetBy(0, target.size.height);
        break;
    }
    cell->setFrame(start);
    View::animate(kRowAnimationSeconds, [cell, target] { cell->setFrame(target); });
}

int TableView::numberOfSections()
{
    ensureLoaded();
    return layout_.numberOfSections();
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    return layout_.numberOfRows(section);
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    if (!layout_.contains(indexPath)) {
        // A path outside the layout gives an empty rect.
        return {};
    }
    return {0, layout_.rowTop(indexPath), bounds().size.width, layout_.rowHeight(indexPath)};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point)
{
    ensureLoaded();
    // Only the y coordinate chooses the row; x is ignored.
    return layout_.rowAt(point.y);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    // A linear search of the shown cells; a cell not shown gives no path.
    for (const auto& [indexPath, shown] : visibleCells_) {
        if (shown.get() == &cell) {
            return indexPath;
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells()
{
    ensureLoaded();
    // Tiling first makes the answer match the current offset even before the next layout pass.
    tileCells();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [indexPath, cell] : visibleCells_) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    ensureLoaded();
    tileCells();
    std::vector<IndexPath> rows;
    for (const auto& [indexPath, cell] : visibleCells_) {
        rows.push_back(indexPath);
    }
    return rows;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    tileCells();
    const auto shown = visibleCells_.find(indexPath);
    // Null for a row that is not shown.
    return shown == visibleCells_.end() ? nullptr : shown->second;
}

std::shared_ptr<View> TableView::headerViewForSection(int section)
{
    ensureLoaded();
    tileCells();
    const auto shown = headerViews_.find(section);
    // Null also when the section is out of range or the delegate gave no view.
    return shown == headerViews_.end() ? nullptr : shown->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section)
{
    ensureLoaded();
    tileCells();
    const auto shown = footerViews_.find(section);
    return shown == footerViews_.end() ? nullptr : shown->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position,
                                       Animated animated)
{
    ensureLoaded();
    if (!layout_.contains(indexPath)) {
        return;
    }
    const Rect row = rectForRowAtIndexPath(indexPath);
    const double height = bounds().size.height;
    const EdgeInsets& inset = contentInset();
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::None: {
        // Rows under a floating header count as hidden.
        const Rect shownRow{row.origin.x, row.origin.y - layout_.headerHeight(indexPath.section()), row.size.width,
                            row.size.height + layout_.headerHeight(indexPath.section())};
        scrollRectToVisible(shownRow, animated);
        return;
    }
    case TableViewScrollPosition::Top:
        // A row at y 500 under a 30-point header with a top inset of 64 scrolls to 500 - 30 - 64 =
        // 406.
        y = row.minY() - layout_.headerHeight(indexPath.section()) - inset.top;
        break;
    case TableViewScrollPosition::Middle:
        // Middle centres the row in the bounds without regard to the insets.
        y = row.midY() - height / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.maxY() - height + inset.bottom;
        break;
    }
    // Clamping stops rows near either end at the content's edge instead of scrolling past it.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, Animated animated, TableViewScrollPosition position)
{
    ensureLoaded();
    if (!layout_.contains(indexPath)) {
        return;
    }
    // Only one row is selected at a time; the old one is deselected with the same animation
    // choice.
    if (selectedRow_ && *selectedRow_ != indexPath) {
        deselectRowAtIndexPath(*selectedRow_, animated);
    }
    selectedRow_ = indexPath;
    // A row off screen is still recorded in selectedRow_, and placeCell selects its cell when it
    // appears.
    if (const auto shown = visibleCells_.find(indexPath); shown != visibleCells_.end()) {
        shown->second->setSelected(true, animated);
    }
    if (position != TableViewScrollPosition::None) {
        scrollToRowAtIndexPath(indexPath, position, animated);
    }
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, Animated animated)
{
    // A path that is not the selected row changes nothing.
    if (selectedRow_ != indexPath) {
        return;
    }
    selectedRow_.reset();
    if (const auto shown = visibleCells_.find(indexPath); shown != visibleCells_.end()) {
        shown->second->setSelected(false, animated);
    }
}

std::shared_ptr<TableViewCell> TableView::cellOfTouch(const std::shared_ptr<Touch>& touch) const
{
    // Walks up from the touched view to the table's direct subview; the touch counts as on a row
    // only when that subview is one of the shown cells.
    for (auto view = touch->view(); view && view.get() != this; view = view->superview()) {
        if (view->superview().get() == this) {
            auto cell = std::dynamic_pointer_cast<TableViewCell>(view);
            return cell && indexPathForCell(*cell) ? cell : nullptr;
        }
    }
    return nullptr;
}

void TableView::touchesBegan(const Touches& touches)
{
    for (const auto& touch : touches) {
        const auto cell = cellOfTouch(touch);
        if (!cell) {
            // Touches off the rows go to the scroll view one at a time, so it sees only them.
            ScrollView::touchesBegan({touch});
            continue;
        }
        // Only one touch tracks a row at a time. A touch on a cell while selection is off, or
        // while another touch tracks a row, is dropped and never reaches the scroll view.
        if (!allowsSelection_ || !rowTouch_.expired()) {
            continue;
        }
        rowTouch_ = touch;
        highlightedRow_ = indexPathForCell(*cell);
        cell->setHighlighted(true);
    }
}

void TableView::touchesMoved(const Touches& touches)
{
    for (const auto& touch : touches) {
        // A touch on a cell does not scroll the table.
        if (!cellOfTouch(touch)) {
            ScrollView::touchesMoved({touch});
        }
    }
}

void TableView::touchesEnded(const Touches& touches)
{
    for (const auto& touch : touches) {
        const auto cell = cellOfTouch(touch);
        if (!cell) {
            ScrollView::touchesEnded({touch});
            continue;
        }
        // Only the touch that began the highlight can end it.
        if (rowTouch_.lock() != touch) {
            continue;
        }
        rowTouch_.reset();
        const auto row = highlightedRow_;
        highlightedRow_.reset();
        cell->setHighlighted(false);
        // A touch that slid off the cell before lifting clears the highlight but selects nothing.
        if (row && cell->pointInside(touch->locationInView(cell.get()))) {
            selectTappedRow(*row);
        }
    }
}

void TableView::touchesCancelled(const Touches& touches)
{
    for (const auto& touch : touches) {
        const auto cell = cellOfTouch(touch);
        if (!cell) {
            ScrollView::touchesCancelled({touch});
            continue;
        }
        // A cancelled touch clears the highlight without selecting.
        if (rowTouch_.lock() == touch) {
            rowTouch_.reset();
            highlightedRow_.reset();
            cell->setHighlighted(false);
        }
    }
}

void TableView::selectTappedRow(const IndexPath& indexPath)
{
    // The strong reference keeps the table alive while the delegate runs, even if the delegate
    // drops its own reference.
    const auto self = shared_from_this();
    // Selection comes before the delegate call, so the delegate sees the row already selected.
    selectRowAtIndexPath(indexPath, Animated::No, TableViewScrollPosition::None);
    if (const auto watcher = delegate()) {
        watcher->tableViewDidSelectRowAtIndexPath(*this, indexPath);
    }
}

}
