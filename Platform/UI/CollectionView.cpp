/*
 * Implements a grid scroll view that loads the number and size of every item from the data source
 * and delegate into the flow layout, then shows cells only for the items inside its bounds. Every
 * query that depends on the layout goes through ensureLoaded(). ensureLoaded() reloads lazily:
 * when setDataSource() or setDelegate() has set needsReload_, or when the bounds width differs
 * from the width last loaded. On each layout pass tileCells() asks VisibleCellTiler which items
 * entered or left the bounds, recycles the cells that left and asks the data source for the new
 * ones. visibleCells_ is the only record of which cell shows which item. Touches on a visible cell
 * drive the highlight and selection path, one item touch at a time, while all other touches go to
 * ScrollView.
 */
#include "UI/CollectionView.h"

#include "UI/Touch.h"
#include "UI/VisibleCellTiler.h"

#include <algorithm>

namespace kit {

std::shared_ptr<CollectionView> CollectionView::create(const Rect& frame,
                                                       std::shared_ptr<CollectionViewFlowLayout> layout)
{
    return std::make_shared<CollectionView>(Token{}, frame, std::move(layout));
}

CollectionView::CollectionView(Token token, const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(token, frame), layout_(layout ? std::move(layout) : CollectionViewFlowLayout::create())
{
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    // Only marks the data stale; the reload happens on the next layout pass or query through
    // ensureLoaded().
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    // A typed weak copy is kept so delegate() can return a CollectionViewDelegate without a cast,
    // while ScrollView gets the same object for scroll events. A reload is needed because item
    // sizes may now come from this delegate.
    collectionDelegate_ = delegate;
    ScrollView::setDelegate(std::move(delegate));
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::registerCellMaker(const std::string& identifier, CellMaker maker)
{
    // Registering again under the same identifier replaces the earlier maker.
    makers_[identifier] = std::move(maker);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, const IndexPath& indexPath)
{
    // The frame is computed before the pool is tried, so a pooled cell and a new one both land at
    // the item's frame. An item the layout did not place gets an empty rect.
    const Rect frame = layout_->frameForItem(indexPath).value_or(Rect{});
    if (auto cell = reusePool_.dequeue(identifier)) {
        cell->setFrame(frame);
        return cell;
    }
    const auto maker = makers_.find(identifier);
    if (maker == makers_.end()) {
        return nullptr;
    }
    auto cell = maker->second(frame);
    if (cell) {
        // Only newly made cells are stamped; a pooled cell already carries the identifier it was
        // filed under.
        cell->setReuseIdentifier(identifier);
    }
    return cell;
}

void CollectionView::reloadData()
{
    // The flag is cleared first, so a direct call also satisfies ensureLoaded() until the next
    // change.
    needsReload_ = false;
    // Every shown cell goes back to the pool, and any highlight and item touch are dropped,
    // because after a reload an index path may name a different item.
    for (const auto& [indexPath, cell] : visibleCells_) {
        recycle(cell);
    }
    visibleCells_.clear();
    highlightedItem_.reset();
    itemTouch_.reset();

    const auto source = dataSource();
    // Sizes are asked of the delegate only when it is a CollectionViewDelegateFlowLayout;
    // otherwise every item gets layout_->itemSize().
    const auto sizer = std::dynamic_pointer_cast<CollectionViewDelegateFlowLayout>(delegate());
    // A missing data source means zero sections, and a negative count is clamped to zero.
    const int sections = source ? std::max(0, source->numberOfSectionsInCollectionView(*this)) : 0;
    itemCounts_.assign(static_cast<std::size_t>(sections), 0);
    std::vector<std::vector<Size>> sizes(static_cast<std::size_t>(sections));
    for (int section = 0; section < sections; ++section) {
        // An item count of -3, for example, is clamped to 0, so the section is kept but empty.
        const int items = std::max(0, source->collectionViewNumberOfItemsInSection(*this, section));
        itemCounts_[static_cast<std::size_t>(section)] = items;
        for (int item = 0; item < items; ++item) {
            const auto indexPath = IndexPath::indexPathForItemInSection(item, section);
            sizes[static_cast<std::size_t>(section)].push_back(
                sizer ? sizer->collectionViewLayoutSizeForItemAtIndexPath(*this, *layout_, indexPath)
                      : layout_->itemSize());
        }
    }
    // The width is recorded so ensureLoaded() can tell when the bounds width changes and the lines
    // must be broken again.
    loadedWidth_ = bounds().width();
    layout_->prepare(loadedWidth_, sizes);
    setContentSize(layout_->contentSize());
    // Tiling must run again against the new layout, since all cells were recycled above.
    setNeedsLayout();
}

void CollectionView::ensureLoaded()
{
    // For example, data loaded at a width of 320 is reloaded once the bounds are 480 wide, even
    // with needsReload_ false.
    if (needsReload_ || loadedWidth_ != bounds().width()) {
        reloadData();
    }
}

int CollectionView::numberOfSections()
{
    ensureLoaded();
    return static_cast<int>(itemCounts_.size());
}

int CollectionView::numberOfItemsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(itemCounts_.size())) {
        return 0;
    }
    return itemCounts_[static_cast<std::size_t>(section)];
}

std::optional<Rect> CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    return layout_->frameForItem(indexPath);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point)
{
    ensureLoaded();
    // A 1×1 rect at the point finds the candidate items, and the exact contains() test then
    // rejects items that only touch the rect. The first match in layout order wins.
    for (const IndexPath& indexPath : layout_->itemsInRect(Rect{point.x, point.y, 1, 1})) {
        // itemsInRect() yields only placed items, so frameForItem() has a value here.
        if (layout_->frameForItem(indexPath)->contains(point)) {
            return indexPath;
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const
{
    // This is a linear scan of the visible cells, so a cell that is pooled or off screen yields
    // nothing.
    for (const auto& [indexPath, shown] : visibleCells_) {
        if (shown.get() == &cell) {
            return indexPath;
        }
    }
    return std::nullopt;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells()
{
    // layoutIfNeeded() runs any pending layoutSubviews(), so visibleCells_ matches the current
    // bounds before it is read.
    layoutIfNeeded();
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [indexPath, cell] : visibleCells_) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems()
{
    layoutIfNeeded();
    std::vector<IndexPath> items;
    for (const auto& [indexPath, cell] : visibleCells_) {
        items.push_back(indexPath);
    }
    return items;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath)
{
    layoutIfNeeded();
    const auto found = visibleCells_.find(indexPath);
    return found == visibleCells_.end() ? nullptr : found->second;
}

void CollectionView::layoutSubviews()
{
    // The data is loaded first, so that tiling reads a layout prepared for the current width.
    ensureLoaded();
    tileCells();
}

void CollectionView::tileCells()
{
    // The tiler compares the items now inside the bounds with those in visibleCells_. toRecycle
    // lists the items that left, and toMake lists those that arrived.
    const auto changes = VisibleCellTiler::tile(layout_->itemsInRect(bounds()), visibleCells_);
    for (const IndexPath& gone : changes.toRecycle) {
        // extract() removes the entry and hands its cell to the pool in one step.
        recycle(visibleCells_.extract(gone).mapped());
    }
    const auto source = dataSource();
    // Without a data source, cells that left are still recycled but no new ones are made.
    if (!source) {
        return;
    }
    for (const IndexPath& indexPath : changes.toMake) {
        auto cell = source->collectionViewCellForItemAtIndexPath(*this, indexPath);
        // An item whose data source returns no cell is simply left without one.
        if (!cell) {
            continue;
        }
        // The layout's frame overrides whatever frame the data source gave the cell.
        cell->setFrame(*layout_->frameForItem(indexPath));
        visibleCells_[indexPath] = cell;
        // A pooled cell may still be a subview; only a cell that is not already a child is
        // inserted, and at index 0, behind the other subviews.
        if (cell->superview().get() != this) {
            insertSubviewAt(cell, 0);
        }
    }
}

void CollectionView::recycle(const std::shared_ptr<CollectionViewCell>& cell)
{
    reusePool_.recycle(cell);
}

std::shared_ptr<CollectionViewCell> CollectionView::cellOfTouch(const std::shared_ptr<Touch>& touch) const
{
    // Walks up from the touched view to the direct child of the collection view. A touch on the
    // collection view itself, or on a view outside it, yields nothing.
    for (auto view = touch->view(); view && view.get() != this; view = view->superview()) {
        if (view->superview().get() == this) {
            auto cell = std::dynamic_pointer_cast<CollectionViewCell>(view);
            // The child must also be in visibleCells_, so a pooled cell still in the view tree
            // does not count as an item.
            return cell && indexPathForCell(*cell) ? cell : nullptr;
        }
    }
    return nullptr;
}

void CollectionView::touchesBegan(const Touches& touches)
{
    for (const auto& touch : touches) {
        const auto cell = cellOfTouch(touch);
        if (!cell) {
            // Each touch not on a cell is forwarded on its own, so a mixed set is split between
            // the two paths.
            ScrollView::touchesBegan({touch});
            continue;
        }
        // Only one item touch is tracked. A second finger on a cell is neither highlighted nor
        // forwarded.
        if (!itemTouch_.expired()) {
            continue;
        }
        itemTouch_ = touch;
        highlightedItem_ = indexPathForCell(*cell);
        cell->setHighlighted(true);
    }
}

void CollectionView::touchesMoved(const Touches& touches)
{
    for (const auto& touch : touches) {
        if (!cellOfTouch(touch)) {
            ScrollView::touchesMoved({touch});
        }
    }
}

void CollectionView::touchesEnded(const Touches& touches)
{
    for (const auto& touch : touches) {
        const auto cell = cellOfTouch(touch);
        if (!cell) {
            ScrollView::touchesEnded({touch});
            continue;
        }
        // Only the touch that set the highlight can end it; other touches ending on cells are
        // ignored.
        if (itemTouch_.lock() != touch) {
            continue;
        }
        itemTouch_.reset();
        // The item is copied before the state is cleared, so the delegate sees it while the view
        // is already unhighlighted.
        const auto item = highlightedItem_;
        highlightedItem_.reset();
        cell->setHighlighted(false);
        // A selection is reported only when the finger lifts inside the cell's bounds. Lifting
        // outside just removes the highlight.
        if (item && cell->pointInside(touch->locationInView(cell.get()))) {
            // Holds a strong reference for the delegate call, so the view outlives the callback
            // even if the delegate drops its own reference.
            const auto self = shared_from_this();
            if (const auto watcher = delegate()) {
                watcher->collectionViewDidSelectItemAtIndexPath(*this, *item);
            }
        }
    }
}

void CollectionView::touchesCancelled(const Touches& touches)
{
    for (const auto& touch : touches) {
        const auto cell = cellOfTouch(touch);
        if (!cell) {
            ScrollView::touchesCancelled({touch});
            continue;
        }
        // A cancelled item touch clears the highlight without telling the delegate.
        if (itemTouch_.lock() == touch) {
            itemTouch_.reset();
            highlightedItem_.reset();
            cell->setHighlighted(false);
        }
    }
}

}
