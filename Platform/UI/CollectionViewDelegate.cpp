/*
 * Gives flow-layout delegates a default item size, the layout's itemSize(), so a delegate that
 * does not override it gets a uniform grid.
 */
#include "UI/CollectionViewDelegate.h"

#include "UI/CollectionViewFlowLayout.h"

namespace kit {

Size CollectionViewDelegateFlowLayout::collectionViewLayoutSizeForItemAtIndexPath(CollectionView&,
                                                                                  CollectionViewFlowLayout& layout,
                                                                                  const IndexPath&)
{
    return layout.itemSize();
}

}
