#pragma once

#include "Presentation/HeadToolBar.h"
#include "Presentation/ViewTip.h"
#include "TaskHall/PhotoViewControllerDelegate.h"
#include "UI/CollectionViewController.h"

#include <memory>

// The screenshot picker, presented by the upload screen for one of its
// slots: under the top bar "选择截图", a grid of 98-point squares showing the
// thumbnails of the device's screenshots (AssetHelper), newest first. The
// list is read again each time the picker comes on screen. Tapping a square
// hands that screenshot, in full resolution and as stored, to pvDelegate()
// and closes the picker; "返回" closes it without a word. When the user has
// refused the photo library and nothing is listed, a placeholder under the
// top bar says where to allow access.
//
// The picker owns its delegate while it is open, so the upload screen
// stays alive until the picture has been handed over. Main thread only.
class PhotoViewController : public kit::CollectionViewController {
public:
    static constexpr double kItemSidePoints = 98;
    static constexpr kit::EdgeInsets kSectionInsets{72, 7, 7, 6};
    static constexpr double kInteritemSpacingPoints = 0;
    static constexpr const char* kCellIdentifier = "collectCell";
    static constexpr const char* kTitle = "选择截图";
    static constexpr const char* kAccessTip = "通过：设置-隐私-照片\n打开zoMarvik选项，才能显示截图";
    static constexpr const char* kAccessTipImage = "a3.png";
    static constexpr kit::Color kBarColor = kit::Color::rgb(255, 170, 25);

    static std::shared_ptr<PhotoViewController> initWithCollectionViewLayout(
        std::shared_ptr<kit::CollectionViewFlowLayout> layout);

    explicit PhotoViewController(std::shared_ptr<kit::CollectionViewFlowLayout> layout);

    const std::shared_ptr<PhotoViewControllerDelegate>& pvDelegate() const { return pvDelegate_; }
    void setPvDelegate(std::shared_ptr<PhotoViewControllerDelegate> delegate) { pvDelegate_ = std::move(delegate); }
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    // The access placeholder once shown, else nullptr.
    const std::shared_ptr<ViewTip>& accessTip() const { return accessTip_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void getUserLocationPhoto();
    void showTip();
    void onClickedGoBackBtn();

    int numberOfSectionsInCollectionView(kit::CollectionView& collectionView) override;
    int collectionViewNumberOfItemsInSection(kit::CollectionView& collectionView, int section) override;
    std::shared_ptr<kit::CollectionViewCell> collectionViewCellForItemAtIndexPath(
        kit::CollectionView& collectionView, const kit::IndexPath& indexPath) override;
    kit::Size collectionViewLayoutSizeForItemAtIndexPath(kit::CollectionView& collectionView,
                                                         kit::CollectionViewFlowLayout& layout,
                                                         const kit::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(kit::CollectionView& collectionView,
                                                const kit::IndexPath& indexPath) override;

private:
    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<PhotoViewControllerDelegate> pvDelegate_;
    std::shared_ptr<ViewTip> accessTip_;
};
