/*
 * Runs the screenshot picker. viewDidLoad builds the top bar and a grid whose data source and
 * delegate are the controller itself, and each appearance rereads the screenshot list through
 * AssetHelper. The grid's count and thumbnails come from AssetHelper's current group, indexed by
 * item. A tap hands the full-resolution picture at that index to pvDelegate_ and dismisses the
 * picker.
 */
#include "TaskHall/PhotoViewController.h"

#include "Presentation/ScreenMetrics.h"
#include "TaskHall/AssetHelper.h"
#include "TaskHall/PhotoItemCell.h"
#include "UI/Button.h"
#include "UI/Screen.h"

namespace {

// Loads the image at the main screen's scale.
std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<PhotoViewController> PhotoViewController::initWithCollectionViewLayout(
    std::shared_ptr<kit::CollectionViewFlowLayout> layout)
{
    return std::make_shared<PhotoViewController>(std::move(layout));
}

PhotoViewController::PhotoViewController(std::shared_ptr<kit::CollectionViewFlowLayout> layout)
    : CollectionViewController(std::move(layout))
{
}

void PhotoViewController::viewDidLoad()
{
    headBar_ = HeadToolBar::create(kTitle, "返回", namedImage("back.png"), namedImage("back_sel.png"), "", nullptr,
                                   nullptr, kBarColor);
    if (const auto& back = headBar_->leftBtn()) {
        // shared_from_this() needs the controller to be owned by a shared_ptr
        // (initWithCollectionViewLayout makes it so) before the view loads.
        back->addTarget(std::static_pointer_cast<PhotoViewController>(shared_from_this()), "onClickedGoBackBtn",
                        &PhotoViewController::onClickedGoBackBtn, kit::ControlEvents::TouchUpInside);
    }

    // Zero spacing between items; the top inset of 72 points leaves room for the top bar, which is
    // added over the grid.
    auto layout = kit::CollectionViewFlowLayout::create();
    layout->setMinimumInteritemSpacing(kInteritemSpacingPoints);
    layout->setSectionInset(kSectionInsets);

    // The grid is as tall as the screen minus the bar's bottom edge; for example, a bar ending at
    // 64 on a 568-point screen gives 504.
    const double barBottom = headBar_->frame().maxY();
    auto grid = kit::CollectionView::create(
        kit::Rect{0, 0, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight() - barBottom}, layout);
    grid->setBackgroundColor(kit::Color::white());
    // Cells taken from the grid under kCellIdentifier are built here as PhotoItemCells.
    grid->registerCellMaker(kCellIdentifier, [](const kit::Rect& frame) { return PhotoItemCell::initWithFrame(frame); });
    const auto self = std::static_pointer_cast<PhotoViewController>(shared_from_this());
    grid->setDataSource(std::static_pointer_cast<kit::CollectionViewDataSource>(self));
    grid->setDelegate(std::static_pointer_cast<kit::CollectionViewDelegate>(self));
    setCollectionView(grid);
    // Added after the grid, so the bar lies on top of it.
    view()->addSubview(headBar_);
}

void PhotoViewController::viewDidAppear(bool)
{
    getUserLocationPhoto();
}

void PhotoViewController::getUserLocationPhoto()
{
    const auto self = std::static_pointer_cast<PhotoViewController>(shared_from_this());
    // Both callbacks hold the controller strongly until they run. A successful read reloads the
    // grid; a failure shows the placeholder only when the current group lists nothing.
    AssetHelper::sharedAssetHelper().getSavedPhotoList(
        [self](const std::vector<std::shared_ptr<kit::PhotoAsset>>&) { self->collectionView()->reloadData(); },
        [self](const kit::Error&) {
            if (AssetHelper::sharedAssetHelper().getPhotoCountOfCurrentGroup() == 0) {
                self->showTip();
            }
        });
}

void PhotoViewController::showTip()
{
    // A refusal is reported at each appearance; one placeholder says it.
    if (accessTip_) {
        return;
    }
    // Starts at the bar's bottom and is inserted below the bar, so the bar stays on top.
    accessTip_ = ViewTip::create(
        kit::Rect{0, headBar_->frame().maxY(), ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight()});
    accessTip_->setViewTipByImage(namedImage(kAccessTipImage));
    accessTip_->setViewTipByContent(kAccessTip);
    view()->insertSubviewBelow(accessTip_, headBar_);
}

void PhotoViewController::onClickedGoBackBtn()
{
    dismissViewController(true);
}

int PhotoViewController::numberOfSectionsInCollectionView(kit::CollectionView&)
{
    return 1;
}

int PhotoViewController::collectionViewNumberOfItemsInSection(kit::CollectionView&, int)
{
    // An empty or unread group gives zero items and an empty grid.
    return AssetHelper::sharedAssetHelper().getPhotoCountOfCurrentGroup();
}

std::shared_ptr<kit::CollectionViewCell> PhotoViewController::collectionViewCellForItemAtIndexPath(
    kit::CollectionView& collectionView, const kit::IndexPath& indexPath)
{
    // If no cell of this type comes back, a fresh 98-point cell is made.
    auto cell = std::dynamic_pointer_cast<PhotoItemCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    if (!cell) {
        cell = PhotoItemCell::initWithFrame(kit::Rect{0, 0, kItemSidePoints, kItemSidePoints});
    }
    cell->imgView()->setImage(
        AssetHelper::sharedAssetHelper().getImageAtIndex(indexPath.item(), AssetHelper::ImageType::Thumbnail));
    return cell;
}

kit::Size PhotoViewController::collectionViewLayoutSizeForItemAtIndexPath(kit::CollectionView&,
                                                                          kit::CollectionViewFlowLayout&,
                                                                          const kit::IndexPath&)
{
    return {kItemSidePoints, kItemSidePoints};
}

void PhotoViewController::collectionViewDidSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& indexPath)
{
    // Holds the controller alive through the delegate's call and the dismissal.
    const auto self = shared_from_this();
    if (pvDelegate_) {
        pvDelegate_->getImageFromLocation(
            AssetHelper::sharedAssetHelper().getImageAtIndex(indexPath.item(), AssetHelper::ImageType::FullResolution));
    }
    // The picker closes even when no delegate is set.
    onClickedGoBackBtn();
}
