#pragma once

#include "UI/CollectionViewCell.h"
#include "UI/CollectionViewDataSource.h"
#include "UI/CollectionViewDelegate.h"
#include "UI/CollectionViewFlowLayout.h"
#include "UI/ReusableCellPool.h"
#include "UI/ScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// A grid: a vertical scroll view of items placed by a flow layout
// (CollectionViewFlowLayout), in sections. Content comes from the data
// source and sizes from the delegate (both held weakly). The collection view
// loads the counts and sizes of every item at reloadData() (or its first
// layout) and asks for cells of the items on screen only, when they come on
// screen; cells that scroll off go to a reuse pool (ReusableCellPool, as
// TableView's; VisibleCellTiler says which). visibleCells() and
// cellForItemAtIndexPath() bring the cells up to date first.
//
// Cells are made by the maker registered for their reuse identifier
// (registerCellMaker); dequeueReusableCellWithReuseIdentifier() hands out a
// pooled cell, reset as ReusableCellPool says, or a new one from the maker,
// at the item's frame.
//
// A tap on an item highlights its cell while the finger rests on it (after
// the scroll view's content-touch delay) and, when the finger lifts on it,
// tells the delegate; a drag that begins instead takes the highlight away.
// The collection view keeps no selection of its own.
//
// Main thread only.
namespace kit {

class CollectionView : public ScrollView {
public:
    using CellMaker = std::function<std::shared_ptr<CollectionViewCell>(const Rect& frame)>;

    static std::shared_ptr<CollectionView> create(const Rect& frame,
                                                  std::shared_ptr<CollectionViewFlowLayout> layout);

    CollectionView(Token, const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return collectionDelegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    void registerCellMaker(const std::string& identifier, CellMaker maker);
    // A pooled or new cell for the item; nothing when no maker is registered
    // for `identifier`.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                 const IndexPath& indexPath);

    void reloadData();

    int numberOfSections();
    int numberOfItemsInSection(int section);
    std::optional<Rect> frameForItemAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;

    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    // The cell of an item on screen; nothing for an item off screen.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath);

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

private:
    void ensureLoaded();
    void tileCells();
    void recycle(const std::shared_ptr<CollectionViewCell>& cell);
    std::shared_ptr<CollectionViewCell> cellOfTouch(const std::shared_ptr<Touch>& touch) const;

    std::shared_ptr<CollectionViewFlowLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
    std::unordered_map<std::string, CellMaker> makers_;
    ReusableCellPool<CollectionViewCell> reusePool_;

    bool needsReload_ = true;
    std::vector<int> itemCounts_;
    double loadedWidth_ = 0;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visibleCells_;

    std::weak_ptr<Touch> itemTouch_;
    std::optional<IndexPath> highlightedItem_;
};

}
