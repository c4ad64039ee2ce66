/*
 * Checks how AssetHelper lists the saved-photos album and builds pictures from its assets, using
 * the photo library and device that the screenshots helpers set up. Each test picks a device and
 * fills or configures the shared kit::PhotoLibrary. It then calls list(), which asks the shared
 * helper for the list and records what its success or error block delivered. Later checks read the
 * helper's count and images, so list() has to run before them. The fixture resets the library at
 * both ends and the device afterwards, so no test sees another test's photos or device.
 */
#include "TaskHall/AssetHelper.h"

#include "ScreenshotLibrary.h"
#include "Testing/ScopedEnvironmentVariable.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using screenshots::Phone;

class AssetHelperTest : public ::testing::Test {
protected:
    // The library is also reset on construction, so the first test starts from a fresh library
    // whatever ran before it.
    AssetHelperTest() { kit::PhotoLibrary::resetShared(); }
    ~AssetHelperTest() override
    {
        kit::PhotoLibrary::resetShared();
        kit::Device::resetCurrent();
    }

    // The dates of the listed screenshots, or the error's code, or nothing
    // when neither block ran.
    struct Listing {
        std::optional<std::vector<double>> dates;
        std::optional<int> error;
    };
    // Runs the environment until idle before returning, so that any block the helper queued has
    // already run. dates is emplaced before the loop, so an empty album reads as an empty list
    // rather than as nothing.
    Listing list()
    {
        Listing listing;
        AssetHelper::sharedAssetHelper().getSavedPhotoList(
            [&](const std::vector<std::shared_ptr<kit::PhotoAsset>>& assets) {
                listing.dates.emplace();
                for (const auto& asset : assets) {
                    listing.dates->push_back(asset->date());
                }
            },
            [&](const kit::Error& error) { listing.error = error.code(); });
        env.runUntilIdle();
        return listing;
    }

    kit::UITestEnvironment env;
};

// Trace of the first row: the iPhone 5 screen is 640 by 1136, so of the photos dated 1 to 5 the
// JPG (2), the landscape one (3) and the 640 by 960 one (4) drop out, leaving 5 then 1. The iPad
// row keeps both orientations and the 768 by 1024 PNG, but not the square picture or the JPG.
TEST_F(AssetHelperTest, ListsThePNGPicturesOfTheScreensSizeNewestFirst)
{
    struct Photo {
        int width;
        int height;
        const char* form;
    };
    struct Row {
        Phone phone;
        std::vector<Photo> photos;      // dated 1, 2, 3, ... in this order
        std::vector<double> listed;
    };
    const std::vector<Row> rows = {
        {Phone::IPhone5, {{640, 1136, "PNG"}, {640, 1136, "JPG"}, {1136, 640, "PNG"}, {640, 960, "PNG"}, {640, 1136, "PNG"}},
         {5, 1}},
        {Phone::IPhone4, {{640, 1136, "PNG"}, {640, 960, "PNG"}}, {2}},
        {Phone::IPad, {{1536, 2048, "PNG"}, {2048, 1536, "PNG"}, {1024, 1024, "PNG"}, {768, 1024, "JPG"}, {768, 1024, "PNG"}},
         {5, 2, 1}},
    };
    for (const Row& row : rows) {
        // Each row starts from an empty library, so photos added for the previous device do not
        // count.
        kit::PhotoLibrary::resetShared();
        screenshots::useDevice(row.phone);
        double date = 0;
        for (const Photo& photo : row.photos) {
            // ++date gives the photos the dates 1, 2, 3 and so on in list order, which is what the
            // row's listed values refer to.
            screenshots::addPhoto(photo.width, photo.height, kit::Color::white(), ++date, photo.form);
        }
        const Listing listing = list();
        ASSERT_TRUE(listing.dates);
        EXPECT_EQ(*listing.dates, row.listed);
        EXPECT_EQ(AssetHelper::sharedAssetHelper().getPhotoCountOfCurrentGroup(), static_cast<int>(row.listed.size()));
    }
}

// Ages of 300, 100 and 200 seconds make b the newest, then c, then a. The expected colours are
// therefore green, blue, red, which is not the alphabetic order of the names.
TEST_F(AssetHelperTest, TheDesktopsPhotoFolderIsListedNewestFirstByTheTimeEachFileWasWritten)
{
    // On the desktop the album is the folder ZOMARVIK_PHOTO_DIR names; the
    // file names do not say the order.
    struct File {
        const char* name;
        kit::Color color;
        int ageSeconds;
    };
    const File files[] = {{"a.png", kit::Color::red(), 300},
                          {"b.png", kit::Color::green(), 100},
                          {"c.png", kit::Color::blue(), 200}};
    screenshots::useDevice(Phone::IPhone5);
    const kit::TemporaryDirectory folder{"desktop-album"};
    for (const File& file : files) {
        const kit::Bytes png = screenshots::solidPicture(640, 1136, file.color)->pngData();
        std::ofstream(folder / file.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        std::filesystem::last_write_time(folder / file.name, std::filesystem::file_time_type::clock::now() -
                                                                  std::chrono::seconds(file.ageSeconds));
    }
    const kit::ScopedEnvironmentVariable album(kit::PhotoLibrary::kPhotoFolderVariable, folder.path().string());
    // The library is reset after the variable is set, so the shared library now reads the folder.
    kit::PhotoLibrary::resetShared();

    ASSERT_TRUE(list().dates);
    std::vector<kit::Color> listed;
    for (int index = 0; index < AssetHelper::sharedAssetHelper().getPhotoCountOfCurrentGroup(); ++index) {
        // The first pixel of each full-resolution image shows which file sits at each index.
        listed.push_back(
            AssetHelper::sharedAssetHelper().getImageAtIndex(index, AssetHelper::ImageType::FullResolution)->pixelAt(0, 0));
    }
    EXPECT_EQ(listed, (std::vector<kit::Color>{kit::Color::green(), kit::Color::blue(), kit::Color::red()}));
}

// The video dated 1 never appears. The second listing gives 3 then 2, so it replaces the earlier
// list instead of adding to it.
TEST_F(AssetHelperTest, FilmsAreNeverListedAndAnotherListingReplacesTheList)
{
    screenshots::useDevice(Phone::IPhone5);
    kit::PhotoLibrary::shared().savedPhotosAlbum()->addAsset(kit::PhotoAsset::video(1));
    screenshots::addPhoto(640, 1136, kit::Color::white(), 2);
    EXPECT_EQ(list().dates, (std::vector<double>{2}));
    screenshots::addPhoto(640, 1136, kit::Color::white(), 3);
    EXPECT_EQ(list().dates, (std::vector<double>{3, 2}));
    EXPECT_TRUE(AssetHelper::sharedAssetHelper().bReverse());
}

// When access is denied, only the error block runs. With no albums, neither block runs and both
// optionals stay empty.
TEST_F(AssetHelperTest, ARefusedLibraryAnswersWithItsErrorAndAMissingAlbumAnswersNothing)
{
    screenshots::useDevice(Phone::IPhone5);
    kit::PhotoLibrary::shared().setPromptAnswer(kit::PhotoAuthorizationStatus::Denied);
    Listing listing = list();
    EXPECT_FALSE(listing.dates);
    EXPECT_EQ(listing.error, kit::PhotoLibrary::kAccessDeniedError);

    kit::PhotoLibrary::resetShared();
    kit::PhotoLibrary::shared().removeAllAlbums();
    listing = list();
    EXPECT_FALSE(listing.dates);
    EXPECT_FALSE(listing.error);
}

// Versions 7.0 and 5.1 prompt once despite two initAsset calls, and 4.3 never prompts. A fresh
// library for each row restarts the prompt count at zero.
TEST_F(AssetHelperTest, EachLibraryIsAskedForAccessAtItsFirstPreparationFromSystemVersionFiveOn)
{
    struct Row {
        const char* version;
        int prompts;
    };
    for (const Row& row : {Row{"7.0", 1}, Row{"5.1", 1}, Row{"4.3", 0}}) {
        kit::PhotoLibrary::resetShared();
        screenshots::useDevice(Phone::IPhone5, row.version);
        AssetHelper::sharedAssetHelper().initAsset();
        AssetHelper::sharedAssetHelper().initAsset();
        env.runUntilIdle();
        EXPECT_EQ(kit::PhotoLibrary::shared().promptCount(), row.prompts) << row.version;
        EXPECT_EQ(kit::PhotoLibrary::shared().savedPhotosAlbum()->numberOfAssets(), 0) << "nothing was written";
    }
}

// The asset has a red original and a blue edit. FullResolution gives the original at its full
// size, FullScreen gives the edit, and Thumbnail gives a picture kThumbnailPixels wide. A value
// outside the enum and an index past the single asset both give null.
TEST_F(AssetHelperTest, PicturesAreMadeFromTheListedAssetsWhenAskedFor)
{
    screenshots::useDevice(Phone::IPhone5);
    const auto asset = screenshots::addPhoto(640, 1136, kit::Color::rgb(255, 0, 0), 1);
    asset->setEdit(screenshots::solidPicture(640, 1136, kit::Color::rgb(0, 0, 255)), "<x:xmpmeta/>");
    // list() runs first so that the helper holds the asset that index 0 refers to.
    list();
    AssetHelper& helper = AssetHelper::sharedAssetHelper();

    EXPECT_EQ(helper.getImageAtIndex(0, AssetHelper::ImageType::FullResolution)->pixelAt(1, 1),
              kit::Color::rgb(255, 0, 0));
    EXPECT_EQ(helper.getImageAtIndex(0, AssetHelper::ImageType::FullResolution)->size(), (kit::Size{640, 1136}));
    EXPECT_EQ(helper.getImageAtIndex(0, AssetHelper::ImageType::FullScreen)->pixelAt(1, 1), kit::Color::rgb(0, 0, 255));
    EXPECT_EQ(helper.getImageAtIndex(0, AssetHelper::ImageType::Thumbnail)->pixelWidth(),
              kit::PhotoAsset::kThumbnailPixels);
    EXPECT_FALSE(helper.getImageAtIndex(0, static_cast<AssetHelper::ImageType>(3)));
    EXPECT_FALSE(helper.getImageAtIndex(1, AssetHelper::ImageType::Thumbnail));
}

}
