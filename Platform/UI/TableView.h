#pragma once

#include "UI/Animated.h"
#include "UI/IndexPath.h"
#include "UI/ReusableCellPool.h"
#include "UI/RowChanges.h"
#include "UI/ScrollView.h"
#include "UI/TableViewCell.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/TableViewLayout.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A plain-style list: a vertical scroll view of rows grouped in sections,
// each section with an optional header and footer view, between an optional
// table header view and table footer view. It bounces vertically even when
// its rows are fewer than fit.
//
// Content comes from the data source and shape from the delegate (both held
// weakly). The table measures every row at reloadData() (or its first layout)
// and, after a batch of updates, only the rows inserted or reloaded. It keeps
// the positions as prefix sums (TableViewLayout), so it finds the rows on
// screen by bisection: a table of 10,000 rows asks for cells of the rows on
// screen only, and only when they come on screen. Rows inserted at the end of
// a section (a list's next page) cost the table their own number, however
// many rows it holds; any other change of a section lays out its rows again. Cells that scroll off go to a reuse pool
// (ReusableCellPool); VisibleCellTiler says which.
// visibleCells(), indexPathsForVisibleRows() and cellForRowAtIndexPath()
// (nothing for a row off screen) bring the cells up to date first.
//
// Section headers and footers float as in the platform's plain style: a
// header stays at the top of the visible area while its section scrolls
// under it, until the section's end pushes it up; a footer likewise at the
// bottom.
//
// A tap on a row highlights the cell when the finger lands (after the
// scroll view's content-touch delay) and selects it when the finger lifts,
// then tells the delegate; a drag that begins instead takes the highlight
// away. The selection stays until deselectRowAtIndexPath() or another row
// is selected; reloadData() clears it.
//
// Row updates (insert, delete, reload, alone or between beginUpdates() and
// endUpdates()) take effect at once: the table asks the data source for
// the number of sections and rows again and checks, per section, that rows
// after = rows before + inserted − deleted. Deleted and reloaded rows are
// given as they were before the batch, inserted rows as they are after it.
// When the counts disagree the table reloads everything, so it never shows
// rows the data source does not have; a debug build then also throws
// std::logic_error, as the platform raises on such a fault of the caller.
// Inserted and reloaded rows on screen get their cells right away and come
// in with the row animation of their call; rows deleted go at once. The
// calls of the last batch, with their animations, are kept in lastUpdates().
//
// Main thread only.
namespace kit {

enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };

class TableView : public ScrollView {
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kRowAnimationSeconds = 0.3;
    static constexpr double kDefaultSeparatorInsetPoints = 15;
    static constexpr Color kDefaultSeparatorColor = Color::rgb(200, 199, 204);

    struct RowUpdate {
        enum class Kind { Insert, Delete, Reload };
        Kind kind;
        std::vector<IndexPath> indexPaths;
        TableViewRowAnimation animation;
    };

    static std::shared_ptr<TableView> create(const Rect& frame = {});

    TableView(Token, const Rect& frame);

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);

    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    const Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);

    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // A cell from the pool for `identifier`, reset as ReusableCellPool says;
    // nothing when the pool is empty.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    void reloadData();
    // A table of the application may override the row updates to fix how
    // its rows come and go; apply() makes its changes through them.
    virtual void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    virtual void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    virtual void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();
    // Makes a list model's changes: reloads everything when they ask for it,
    // otherwise deletes, reloads and inserts their rows in one batch, each
    // with `animation`. Empty changes do nothing.
    void apply(const RowChanges& changes, TableViewRowAnimation animation = TableViewRowAnimation::None);
    const std::vector<RowUpdate>& lastUpdates() const { return lastUpdates_; }

    int numberOfSections();
    int numberOfRowsInSection(int section);
    // In the table's content coordinates; empty for a row that does not exist.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;

    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    // The cell of a row on screen; nothing for a row off screen.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    // The header or footer view of a section on screen.
    std::shared_ptr<View> headerViewForSection(int section);
    std::shared_ptr<View> footerViewForSection(int section);

    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, Animated animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return selectedRow_; }
    // Selects without telling the delegate, and scrolls the row to `position`.
    void selectRowAtIndexPath(const IndexPath& indexPath, Animated animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, Animated animated);

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

private:
    void ensureLoaded();
    std::vector<int> askRowCounts(TableViewDataSource& source, int sections);
    void measureAll(const std::vector<int>& rowCounts);
    void measureUpdates(const std::vector<int>& rowCounts);
    std::vector<double> measureRows(int section, int first, int end);
    double measureRow(int row, int section);
    double headerHeightOf(int section);
    double footerHeightOf(int section);
    double tableHeaderHeight() const;
    double tableFooterHeight() const;
    void placeTableHeaderAndFooterInLayout();
    void updateContentSize();
    void tileCells();
    void placeCell(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell);
    void tileSectionViews(double top, double bottom);
    void placeTableHeaderAndFooter();
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void clearShownViews();
    double visibleTop() const;
    double visibleBottom() const;

    void record(RowUpdate::Kind kind, const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void applyUpdates();
    std::string countMismatch(const std::vector<int>& rowCounts, int sections) const;
    // Where a row before the last batch is after it: nothing for a deleted
    // row, and for a reloaded one unless `keepReloaded`.
    std::optional<IndexPath> rowAfterUpdates(const IndexPath& before, bool keepReloaded) const;
    void animateIn(const std::shared_ptr<TableViewCell>& cell, TableViewRowAnimation animation);

    std::shared_ptr<TableViewCell> cellOfTouch(const std::shared_ptr<Touch>& touch) const;
    void selectTappedRow(const IndexPath& indexPath);

    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_ = 0;
    double sectionFooterHeight_ = 0;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = kDefaultSeparatorColor;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    bool allowsSelection_ = true;

    bool needsReload_ = true;
    TableViewLayout layout_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visibleCells_;
    std::map<int, std::shared_ptr<View>> headerViews_;
    std::map<int, std::shared_ptr<View>> footerViews_;
    ReusableCellPool<TableViewCell> reusePool_;

    int updateDepth_ = 0;
    std::vector<RowUpdate> pending_;
    std::vector<RowUpdate> lastUpdates_;

    std::optional<IndexPath> selectedRow_;
    std::weak_ptr<Touch> rowTouch_;
    std::optional<IndexPath> highlightedRow_;
};

}
