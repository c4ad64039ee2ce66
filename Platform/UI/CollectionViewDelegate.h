#pragma once

#include "Graphics/Geometry.h"
#include "UI/IndexPath.h"
#include "UI/ScrollViewDelegate.h"

// What a CollectionView tells the object that watches it, besides the scroll
// events it inherits; and, for a flow layout, what that object may say about
// the items' sizes. Every method is optional. The collection view holds its
// delegate weakly.
namespace kit {

class CollectionView;
class CollectionViewFlowLayout;

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // A tap on the item ended on it.
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView& /*collectionView*/,
                                                        const IndexPath& /*indexPath*/)
    {
    }
};

class CollectionViewDelegateFlowLayout : public CollectionViewDelegate {
public:
    // The size of one item; the layout's itemSize() by default. Asked for
    // every item when the collection view loads its data.
    virtual Size collectionViewLayoutSizeForItemAtIndexPath(CollectionView& collectionView,
                                                           CollectionViewFlowLayout& layout,
                                                           const IndexPath& indexPath);
};

}
