#pragma once

#include "UI/CollectionView.h"
#include "UI/ViewController.h"

#include <memory>

// A screen built around a grid. Its view is a plain screen-sized container
// holding the grid (collectionView()), which first fills the container and
// has the controller as data source and delegate; a subclass adds its own
// views to view() around or above the grid, and may put another grid in the
// first one's place with setCollectionView(), wiring that one itself.
// Subclasses answer the data source's questions.
//
// Main thread only.
namespace kit {

class CollectionViewController : public ViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegateFlowLayout {
public:
    explicit CollectionViewController(std::shared_ptr<CollectionViewFlowLayout> layout);

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }

    // The grid; loads the view first.
    std::shared_ptr<CollectionView> collectionView();
    // Puts `grid` where the current one stands (at the back of the view).
    void setCollectionView(std::shared_ptr<CollectionView> grid);

    void loadView() override;

private:
    std::shared_ptr<CollectionViewFlowLayout> layout_;
    std::shared_ptr<CollectionView> collectionView_;
};

}
