/*
 * Tests the screenshot picker, which shows the saved-photos album in a grid, hands the chosen
 * picture to its delegate and closes, or shows where to allow access when the library is refused.
 * Each test resets the shared photo library and selects the iPhone 5 profile so that frames have
 * fixed numbers. It then shows a root controller in a key window, and openPicker presents the
 * picker over that root with a Receiver as delegate. The destructor resets the library and the
 * device so that no state carries into later tests.
 */
#include "TaskHall/PhotoViewController.h"

#include "ScreenshotLibrary.h"
#include "TaskHall/PhotoItemCell.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Label.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using screenshots::Phone;

// Reads only direct subviews, not nested ones.
std::vector<std::string> labelTexts(const kit::View& view)
{
    std::vector<std::string> texts;
    for (const auto& subview : view.subviews()) {
        if (const auto label = std::dynamic_pointer_cast<kit::Label>(subview)) {
            texts.push_back(label->text());
        }
    }
    return texts;
}

// Whoever opened the picker: keeps what it was handed.
class Receiver : public PhotoViewControllerDelegate {
public:
    std::vector<std::shared_ptr<const kit::Image>> pictures;
    // Appends every image it is handed, so the size of the list shows how often the delegate was
    // called.
    void getImageFromLocation(std::shared_ptr<const kit::Image> image) override { pictures.push_back(image); }
};

class PhotoViewControllerTest : public ::testing::Test {
protected:
    PhotoViewControllerTest()
    {
        // The library is shared across tests, so it is emptied before photos are added.
        kit::PhotoLibrary::resetShared();
        screenshots::useDevice(Phone::IPhone5);
        root->showAsRootOf(window);
    }
    ~PhotoViewControllerTest() override
    {
        kit::PhotoLibrary::resetShared();
        kit::Device::resetCurrent();
    }

    std::shared_ptr<PhotoViewController> openPicker()
    {
        // The delegate is set before presenting, so a tap inside the picker can reach the
        // receiver.
        auto picker = PhotoViewController::initWithCollectionViewLayout(kit::CollectionViewFlowLayout::create());
        picker->setPvDelegate(receiver);
        root->presentViewController(picker, true);
        // Waits for the presentation to finish before the picker's views are read.
        touch.wait(1);
        return picker;
    }

    bool isOpen(const std::shared_ptr<PhotoViewController>& picker) const
    {
        // The picker is open only while the root is presenting it.
        return root->presentedViewController() == picker;
    }

    kit::UITestEnvironment env;
    // The window is made in a member initialiser, before the constructor body shows the root in
    // it.
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    kit::TouchDriver touch;
    std::shared_ptr<kit::ViewController> root = kit::ViewController::create();
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

TEST_F(PhotoViewControllerTest, ShowsTheScreenshotsNewestFirstInThreeColumnsUnderTheTopBar)
{
    // Photos dated 1 to 4 get reds 50, 100, 150 and 200, so the newest is red 200.
    for (int day = 1; day <= 4; ++day) {
        screenshots::addPhoto(640, 1136, kit::Color::rgb(day * 50, 0, 0), day);
    }
    // A fifth photo stored as JPG; the grid count of 4 shows that it is left out.
    screenshots::addPhoto(640, 1136, kit::Color::white(), 5, "JPG");
    const auto picker = openPicker();

    const auto grid = picker->collectionView();
    // On the 320 × 568 screen the grid is 568 − 64 = 504 tall, leaving room for the 64-point top
    // bar.
    EXPECT_EQ(grid->frame(), (kit::Rect{0, 0, 320, 568 - 64}));
    EXPECT_EQ(picker->headBar()->frame().maxY(), 64);
    EXPECT_EQ(grid->numberOfItemsInSection(0), 4);
    const auto first = std::dynamic_pointer_cast<PhotoItemCell>(
        grid->cellForItemAtIndexPath(kit::IndexPath::indexPathForItemInSection(0, 0)));
    ASSERT_TRUE(first);
    // The first cell sits 7 points in, 72 down (64 bar + 8), and is 98 points square.
    EXPECT_EQ(first->frame(), (kit::Rect{7, 72, 98, 98}));
    // Day 4 was the newest photo, so red 200 comes first.
    EXPECT_EQ(first->imgView()->image()->pixelAt(5, 5), kit::Color::rgb(200, 0, 0)) << "the newest first";
    EXPECT_EQ(first->imgView()->image()->pixelWidth(), kit::PhotoAsset::kThumbnailPixels);
    // The third item opens the third column at x 216.
    EXPECT_EQ(grid->cellForItemAtIndexPath(kit::IndexPath::indexPathForItemInSection(2, 0))->frame().minX(), 216);
    // The fourth item wraps to the second row at 72 + 98 + 10 = 180, so rows are 10 points apart.
    EXPECT_EQ(grid->cellForItemAtIndexPath(kit::IndexPath::indexPathForItemInSection(3, 0))->frame().minY(),
              72 + 98 + 10);
    EXPECT_FALSE(picker->accessTip());
}

TEST_F(PhotoViewControllerTest, TappingAScreenshotHandsOverTheStoredPictureAndCloses)
{
    const auto asset = screenshots::addPhoto(640, 1136, kit::Color::rgb(255, 0, 0), 1);
    // The asset gets a blue edit; the receiver must still get the red original at full size, not
    // the thumbnail.
    asset->setEdit(screenshots::solidPicture(640, 1136, kit::Color::rgb(0, 0, 255)), "<x:xmpmeta/>");
    const auto picker = openPicker();

    touch.tap(picker->collectionView()->cellForItemAtIndexPath(kit::IndexPath::indexPathForItemInSection(0, 0)));
    touch.wait(1);

    ASSERT_EQ(receiver->pictures.size(), 1u);
    EXPECT_EQ(receiver->pictures[0]->size(), (kit::Size{640, 1136}));
    EXPECT_EQ(receiver->pictures[0]->pixelAt(1, 1), kit::Color::rgb(255, 0, 0)) << "unedited, as stored";
    EXPECT_FALSE(isOpen(picker));
}

TEST_F(PhotoViewControllerTest, BackClosesWithoutHandingOverAnything)
{
    screenshots::addPhoto(640, 1136, kit::Color::white(), 1);
    const auto picker = openPicker();

    // The top bar's left button is back; it closes the picker without calling the delegate.
    touch.tap(picker->headBar()->leftBtn());
    touch.wait(1);

    EXPECT_TRUE(receiver->pictures.empty());
    EXPECT_FALSE(isOpen(picker));
}

TEST_F(PhotoViewControllerTest, ARefusedLibraryShowsWhereToAllowAccessAndAnEmptyOneShowsNothing)
{
    // The permission prompt will be refused.
    kit::PhotoLibrary::shared().setPromptAnswer(kit::PhotoAuthorizationStatus::Denied);
    auto picker = openPicker();
    ASSERT_TRUE(picker->accessTip());
    EXPECT_EQ(picker->accessTip()->frame().minY(), 64);
    EXPECT_EQ(labelTexts(*picker->accessTip()), (std::vector<std::string>{"通过：设置-隐私-照片\n打开zoMarvik选项，才能显示截图"}));
    // The top bar is the last subview, so it draws above the tip.
    EXPECT_EQ(picker->view()->subviews().back(), picker->headBar()) << "the tip lies under the top bar";
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 0);

    touch.tap(picker->headBar()->leftBtn());
    touch.wait(1);
    // With access allowed and the album empty, neither the tip nor any cell is shown.
    kit::PhotoLibrary::shared().setAuthorizationStatus(kit::PhotoAuthorizationStatus::Authorized);
    picker = openPicker();
    EXPECT_FALSE(picker->accessTip());
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 0);
}

}
