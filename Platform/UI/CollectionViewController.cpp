/*
 * Builds the controller's view as a container holding a grid that fills it, with the controller
 * wired in as both data source and delegate. collectionView() forces the view to load first, so
 * the grid exists whenever it is asked for. setCollectionView() swaps the grid at the back of the
 * container.
 */
#include "UI/CollectionViewController.h"

namespace kit {

CollectionViewController::CollectionViewController(std::shared_ptr<CollectionViewFlowLayout> layout)
    : layout_(layout ? std::move(layout) : CollectionViewFlowLayout::create())
{
}

std::shared_ptr<CollectionView> CollectionViewController::collectionView()
{
    // Called only so that the first call runs loadView(); collectionView_ is set there.
    view();
    return collectionView_;
}

void CollectionViewController::setCollectionView(std::shared_ptr<CollectionView> grid)
{
    const auto container = view();
    // The old grid leaves the container first; passing null leaves the container with no grid.
    if (collectionView_) {
        collectionView_->removeFromSuperview();
    }
    collectionView_ = std::move(grid);
    if (collectionView_) {
        container->insertSubviewAt(collectionView_, 0);
    }
}

void CollectionViewController::loadView()
{
    ViewController::loadView();
    const auto container = viewIfLoaded();
    auto grid = CollectionView::create(container->bounds(), layout_);
    grid->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // Requires the controller to be owned by a shared_ptr. The casts hand this same object over in
    // both roles, and the grid keeps only weak references to it.
    const auto self = shared_from_this();
    grid->setDataSource(std::dynamic_pointer_cast<CollectionViewDataSource>(self));
    grid->setDelegate(std::dynamic_pointer_cast<CollectionViewDelegate>(self));
    collectionView_ = grid;
    container->addSubview(grid);
}

}
