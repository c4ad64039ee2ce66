#pragma once

#include "UI/IndexPath.h"

#include <memory>

// What a CollectionView asks for its content. The collection view holds its
// data source weakly. It asks for the number of sections, then for the items
// of each, whenever it loads its data (reloadData, its first layout); it asks
// for the cell of an item only when that item comes on screen.
namespace kit {

class CollectionView;
class CollectionViewCell;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSectionsInCollectionView(CollectionView& /*collectionView*/) { return 1; }
    virtual int collectionViewNumberOfItemsInSection(CollectionView& collectionView, int section) = 0;
    // Typically CollectionView::dequeueReusableCellWithReuseIdentifier().
    virtual std::shared_ptr<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                                     const IndexPath& indexPath) = 0;
};

}
