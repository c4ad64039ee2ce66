/*
 * Tests the image picker against the photo library and camera that the test environment supplies.
 * Each test fills the shared library or camera with solid-colour pictures, presents a picker from
 * a Chooser that is the window's root, taps through it with the touch driver, and checks what
 * Chooser recorded. Chooser stores every picked media and also dismisses the picker, so a test can
 * check dismissal by letting the presentation time pass. The shared library is reset around each
 * test so albums never carry over from one test to the next.
 */
#include "UI/ImagePickerController.h"

#include "Device/Camera.h"
#include "Device/PhotoLibrary.h"
#include "Graphics/BitmapContext.h"
#include "Testing/ScopedEnvironmentVariable.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Button.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace kit {
namespace {

// Fills the whole size with one colour at scale 1, so the image's pixel width equals the point
// width the tests check.
std::shared_ptr<const Image> picture(Size size, Color color)
{
    BitmapContext context(size, 1);
    context.fillRect({0, 0, size.width, size.height}, color);
    return context.makeImage();
}

// Keeps each picked media in arrival order and dismisses the picker with animation as soon as it
// is told of a pick.
class Chooser : public ViewController, public ImagePickerControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                            const PickedMedia& media) override
    {
        picked.push_back(media);
        picker.dismissViewController(true);
    }
    std::vector<PickedMedia> picked;
};

class ImagePickerControllerTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();

    // Reset in both constructor and destructor so assets added by one test never appear in
    // another's library.
    ImagePickerControllerTest() { PhotoLibrary::resetShared(); }
    ~ImagePickerControllerTest() override { PhotoLibrary::resetShared(); }

    // Returns only once the animated presentation has had its kPresentationSeconds of fake time
    // and pending work has run, so the picker's assets and views are ready to inspect.
    std::shared_ptr<ImagePickerController> present(ImagePickerSourceType source)
    {
        chooser->showAsRootOf(window);
        auto picker = ImagePickerController::create();
        picker->setSourceType(source);
        picker->setDelegate(chooser);
        chooser->presentViewController(picker, true);
        env.fastForwardBy(ViewController::kPresentationSeconds);
        env.runUntilIdle();
        return picker;
    }
};

TEST_F(ImagePickerControllerTest, TheLibraryShowsTheSavedPhotosNewestFirstAndHandsOverTheTappedOne)
{
    auto album = PhotoLibrary::shared().savedPhotosAlbum();
    ASSERT_TRUE(album);
    // The 40×30 red picture goes in first and the 60×20 blue one second; with the newest first,
    // the first thumbnail must hand over the 60-pixel-wide picture.
    album->addAsset(PhotoAsset::withImage(picture({40, 30}, Color::red()), "PNG", 1));
    album->addAsset(PhotoAsset::withImage(picture({60, 20}, Color::blue()), "PNG", 2));
    EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::PhotoLibrary));

    auto picker = present(ImagePickerSourceType::PhotoLibrary);
    ASSERT_EQ(picker->shownAssets().size(), 2u);
    const auto thumbnails = picker->view()->subviews().front()->subviews();
    ASSERT_GE(thumbnails.size(), 2u);
    touch.tap(thumbnails.front());

    ASSERT_EQ(chooser->picked.size(), 1u);
    const auto& chosen = chooser->picked.front();
    EXPECT_EQ(chosen.originalImage->pixelWidth(), 60);
    EXPECT_EQ(chosen.mediaType, "public.image");
    EXPECT_EQ(chosen.sourceType, ImagePickerSourceType::PhotoLibrary);
    // The dismissal was animated, so the presented controller is only gone once the presentation
    // time has passed.
    env.fastForwardBy(ViewController::kPresentationSeconds);
    EXPECT_FALSE(chooser->presentedViewController());
}

TEST_F(ImagePickerControllerTest, WithEditingAllowedTheCentredSquareIsHandedOverBesideTheOriginal)
{
    // A 60×20 red picture with a blue 20×20 square from x = 20 to 40: the centred square of this
    // wide picture is exactly the blue part, so pixel (10, 10) of the edited image must be blue.
    BitmapContext context({60, 20}, 1);
    context.fillRect({0, 0, 60, 20}, Color::red());
    context.fillRect({20, 0, 20, 20}, Color::blue());
    Camera::shared().setPictures({context.makeImage(), picture({30, 40}, Color::green())});

    auto picker = present(ImagePickerSourceType::Camera);
    picker->setAllowsEditing(true);
    touch.tap(picker->shutterButton());
    ASSERT_EQ(chooser->picked.size(), 1u);
    const auto& wide = chooser->picked.front();
    EXPECT_EQ(wide.originalImage->pixelWidth(), 60);
    ASSERT_TRUE(wide.editedImage);
    EXPECT_EQ(wide.editedImage->pixelWidth(), 20);
    EXPECT_EQ(wide.editedImage->pixelHeight(), 20);
    EXPECT_EQ(wide.editedImage->pixelAt(10, 10), Color::blue());

    env.fastForwardBy(ViewController::kPresentationSeconds);
    // The second picker is new, so editing is off again; the camera hands over its second picture
    // and no edited image comes with it.
    picker = present(ImagePickerSourceType::Camera);
    touch.tap(picker->shutterButton());
    ASSERT_EQ(chooser->picked.size(), 2u);
    EXPECT_FALSE(chooser->picked.back().editedImage);
}

TEST_F(ImagePickerControllerTest, CancelDismissesThePickerWithoutAPicture)
{
    auto picker = present(ImagePickerSourceType::PhotoLibrary);
    touch.tap(picker->cancelButton());
    env.fastForwardBy(ViewController::kPresentationSeconds);
    EXPECT_TRUE(chooser->picked.empty());
    EXPECT_FALSE(chooser->presentedViewController());
}

TEST_F(ImagePickerControllerTest, TheCameraIsThereOnlyWithPicturesAndTakesThemInTurn)
{
    EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));
    Camera::shared().setPictures({picture({30, 40}, Color::green()), picture({50, 40}, Color::red())});
    ASSERT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::Camera));

    auto picker = present(ImagePickerSourceType::Camera);
    touch.tap(picker->shutterButton());
    ASSERT_EQ(chooser->picked.size(), 1u);
    EXPECT_EQ(chooser->picked.front().originalImage->pixelWidth(), 30);
    EXPECT_EQ(chooser->picked.front().sourceType, ImagePickerSourceType::Camera);
    // The picker took the first picture, so the camera's next shot is the second, 50 wide.
    EXPECT_EQ(Camera::shared().takePicture()->pixelWidth(), 50);
}

TEST_F(ImagePickerControllerTest, TheCameraFolderSettingGivesTheShotsInNameOrder)
{
    TemporaryDirectory folder;
    // Written out of name order: b.png is 20 wide and a.jpg 10 wide, so name order gives 10 before
    // 20.
    for (const auto& [name, width] : std::vector<std::pair<std::string, double>>{{"b.png", 20}, {"a.jpg", 10}}) {
        const auto shot = picture({width, 8}, Color::blue());
        const Bytes bytes = name.ends_with(".png") ? shot->pngData() : shot->jpegData(0.9);
        std::ofstream(folder.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that is not a picture, which the camera must pass over.
    std::ofstream(folder.path() / "notes.txt") << "not a picture";
    ScopedEnvironmentVariable setting(Camera::kPictureFolderVariable, folder.path().string());
    // Reset so the shared camera is built again and reads the folder named by the variable just
    // set.
    Camera::resetShared();

    ASSERT_TRUE(Camera::shared().isAvailable());
    EXPECT_EQ(Camera::shared().takePicture()->pixelWidth(), 10);
    EXPECT_EQ(Camera::shared().takePicture()->pixelWidth(), 20);
    // After the last file the camera starts over from the first, giving 10 again.
    EXPECT_EQ(Camera::shared().takePicture()->pixelWidth(), 10);
}

TEST_F(ImagePickerControllerTest, APictureSavedToTheAlbumJoinsTheSavedPhotos)
{
    std::string savedAt;
    PhotoLibrary::shared().writeImageToSavedPhotosAlbum(picture({64, 48}, Color::red()), Value::dictionary(),
                                                         [&](const std::string& url, const auto&) { savedAt = url; });
    // Runs pending work before checking the URL from the completion and before presenting, so the
    // saved picture is in the album the picker shows.
    env.runUntilIdle();
    EXPECT_FALSE(savedAt.empty());
    auto picker = present(ImagePickerSourceType::PhotoLibrary);
    ASSERT_EQ(picker->shownAssets().size(), 1u);
    EXPECT_EQ(picker->shownAssets().front()->dimensions().width, 64);
}

}
}
