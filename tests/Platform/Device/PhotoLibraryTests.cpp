/*
 * Tests the shared PhotoLibrary. The first walk asks the user for access and remembers the answer.
 * Walks answer on a later run-loop turn and end with a null album. Albums filter their assets by
 * type. Edited assets keep their stored picture. A desktop folder named by an environment variable
 * fills the saved photos album. Writes need access and can be kept in a folder. The fixture resets
 * the shared library before and after each test.
 */
#include "Device/PhotoLibrary.h"

#include "Device/Device.h"
#include "Graphics/BitmapContext.h"
#include "Testing/ScopedEnvironmentVariable.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kit {
namespace {

// A solid picture of the given size at scale 1.
std::shared_ptr<const Image> picture(int width, int height, Color color = Color::rgb(40, 120, 200))
{
    BitmapContext context(Size{double(width), double(height)}, 1);
    context.fillRect({0, 0, double(width), double(height)}, color);
    return context.makeImage();
}

class PhotoLibraryTest : public ::testing::Test {
protected:
    PhotoLibraryTest() { PhotoLibrary::resetShared(); }
    ~PhotoLibraryTest() override { PhotoLibrary::resetShared(); }

    // The albums a walk reported ("" for the closing call), or the error code.
    std::vector<std::string> walk(PhotoAlbumType types)
    {
        // Collects the album names a walk reports: "" for the closing null album, or "error CODE"
        // on failure. It runs the loop until idle so the later answer arrives.
        std::vector<std::string> seen;
        PhotoLibrary::shared().enumerateGroupsWithTypes(
            types, [&](const std::shared_ptr<PhotoAlbum>& album) { seen.push_back(album ? album->name() : ""); },
            [&](const Error& error) { seen.push_back("error " + std::to_string(error.code())); });
        EXPECT_TRUE(seen.empty()) << "the walk answers on a later turn";
        env.runUntilIdle();
        return seen;
    }

    TestEnvironment env;
};

TEST_F(PhotoLibraryTest, TheFirstWalkAsksTheUserAndTheAnswerDecidesEveryLaterWalk)
{
    struct Row {
        PhotoAuthorizationStatus answer;
        std::vector<std::string> seen;
    };
    const std::string denied = "error " + std::to_string(PhotoLibrary::kAccessDeniedError);
    // An authorized answer lists Camera Roll and then ends. Denied and Restricted both get the
    // access-denied error and no albums.
    for (const Row& row : {Row{PhotoAuthorizationStatus::Authorized, {"Camera Roll", ""}},
                           Row{PhotoAuthorizationStatus::Denied, {denied}},
                           Row{PhotoAuthorizationStatus::Restricted, {denied}}}) {
        // Each row starts with a fresh library, so each one prompts again.
        PhotoLibrary::resetShared();
        PhotoLibrary& library = PhotoLibrary::shared();
        library.setPromptAnswer(row.answer);
        EXPECT_EQ(walk(PhotoAlbumType::SavedPhotos), row.seen);
        // A second walk gives the same result and promptCount stays 1, so the first answer decides
        // later walks without asking again.
        EXPECT_EQ(walk(PhotoAlbumType::SavedPhotos), row.seen);
        EXPECT_EQ(library.promptCount(), 1);
        EXPECT_EQ(PhotoLibrary::authorizationStatus(), row.answer);
    }
}

TEST_F(PhotoLibraryTest, AWalkReportsOnlyTheAlbumsOfTheAskedTypes)
{
    PhotoLibrary& library = PhotoLibrary::shared();
    library.addAlbum(PhotoAlbum::create("Holiday", PhotoAlbumType::Album));
    library.addAlbum(PhotoAlbum::create("Stream", PhotoAlbumType::PhotoStream));

    EXPECT_EQ(walk(PhotoAlbumType::SavedPhotos), (std::vector<std::string>{"Camera Roll", ""}));
    // All lists Camera Roll first, then the added albums in the order they were added.
    EXPECT_EQ(walk(PhotoAlbumType::All), (std::vector<std::string>{"Camera Roll", "Holiday", "Stream", ""}));
    // Camera Roll is removed too, so the walk reports only its closing call.
    library.removeAllAlbums();
    EXPECT_EQ(walk(PhotoAlbumType::SavedPhotos), (std::vector<std::string>{""}));
}

TEST_F(PhotoLibraryTest, AnAlbumWalksTheAssetsItsFilterLetsThroughOldestFirstAndEndsWithNothing)
{
    const auto album = PhotoAlbum::create("Camera Roll", PhotoAlbumType::SavedPhotos);
    album->addAsset(PhotoAsset::withImage(picture(4, 4), "PNG", 1));
    album->addAsset(PhotoAsset::video(2));
    album->addAsset(PhotoAsset::withImage(picture(6, 6), "JPG", 3));

    struct Row {
        PhotoAssetsFilter filter;
        std::vector<double> dates;
    };
    // Dates 1 and 3 are pictures and 2 is a video. Each row ends with -1 for the closing null
    // asset, so AllPhotos gives 1, 3, -1.
    for (const Row& row : {Row{PhotoAssetsFilter::AllAssets, {1, 2, 3, -1}}, Row{PhotoAssetsFilter::AllPhotos, {1, 3, -1}},
                           Row{PhotoAssetsFilter::AllVideos, {2, -1}}}) {
        album->setAssetsFilter(row.filter);
        std::vector<double> dates;
        std::vector<int> indexes;
        album->enumerateAssets([&](const std::shared_ptr<PhotoAsset>& asset, int index, bool&) {
            dates.push_back(asset ? asset->date() : -1);
            indexes.push_back(index);
        });
        EXPECT_EQ(dates, row.dates);
        EXPECT_EQ(indexes.back(), -1);
        // The count follows the filter: one less than the dates seen, which for AllPhotos is 2.
        EXPECT_EQ(album->numberOfAssets(), static_cast<int>(row.dates.size()) - 1);
    }
}

TEST_F(PhotoLibraryTest, AnEditedAssetKeepsItsStoredPictureAtFullResolution)
{
    const auto stored = picture(640, 1136, Color::rgb(255, 0, 0));
    const auto asset = PhotoAsset::withImage(stored, "PNG", 1);
    // The edit is blue, drawn over a stored picture that is red.
    asset->setEdit(picture(640, 1136, Color::rgb(0, 0, 255)), "<x:xmpmeta/>");

    // Full resolution keeps the stored red. The full-screen image and the thumbnail show the blue
    // edit.
    EXPECT_EQ(asset->fullResolutionImage()->pixelAt(10, 10), Color::rgb(255, 0, 0));
    EXPECT_EQ(asset->fullScreenImage()->pixelAt(10, 10), Color::rgb(0, 0, 255));
    EXPECT_EQ(asset->thumbnail()->pixelAt(10, 10), Color::rgb(0, 0, 255));
    EXPECT_EQ(asset->thumbnail()->pixelWidth(), PhotoAsset::kThumbnailPixels);
    EXPECT_EQ(asset->metadata()[PhotoAsset::kAdjustmentMetadataKey].stringValue(), "<x:xmpmeta/>");
    EXPECT_EQ(asset->dimensions(), (Size{640, 1136}));
    EXPECT_TRUE(asset->url().starts_with("assets-library://asset/asset.PNG?id="));
    EXPECT_TRUE(asset->url().ends_with("&ext=PNG"));
}

TEST_F(PhotoLibraryTest, TheDesktopAlbumListsThePicturesOfTheFolderOldestFirst)
{
    // The process id in the folder name keeps test processes running at the same time apart.
    const auto folder = std::filesystem::temp_directory_path() / ("photo-library-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // File times are set to now minus the given age. Oldest first, the order is older.JPG (100 s),
    // notes.txt (50 s), newer.png (10 s), broken.png (5 s).
    const auto write = [&](const std::string& name, const Bytes& bytes, int ageSeconds) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
        std::filesystem::last_write_time(folder / name,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    };
    write("newer.png", picture(640, 1136)->pngData(), 10);
    write("older.JPG", picture(30, 20)->jpegData(0.8), 100);
    // A text file is not a picture and must not be listed.
    write("notes.txt", {'h', 'i'}, 50);
    write("broken.png", {0x89, 'P', 'N', 'G'}, 5);
    // The library reads its folder and access from the environment.
    ScopedEnvironmentVariable photoFolder(PhotoLibrary::kPhotoFolderVariable, folder.string());
    // Access is denied, yet the album is still listed through savedPhotosAlbum. Only the walk
    // below reports the error.
    ScopedEnvironmentVariable access(PhotoLibrary::kPhotoAccessVariable, "denied");
    // Resetting after the variables are set makes the new shared library read them.
    PhotoLibrary::resetShared();

    std::vector<std::pair<std::string, Size>> listed;
    // The listing is checked with no loop run, so it happens within this call. That lets the
    // folder be removed right after.
    PhotoLibrary::shared().savedPhotosAlbum()->enumerateAssets([&](const std::shared_ptr<PhotoAsset>& asset, int,
                                                                   bool&) {
        if (asset) {
            listed.emplace_back(asset->storedForm(), asset->dimensions());
        }
    });
    std::filesystem::remove_all(folder);

    EXPECT_EQ(listed, (std::vector<std::pair<std::string, Size>>{{"JPG", {30, 20}}, {"PNG", {640, 1136}}, {"JPG", {}}}))
        << "a damaged file is listed but gives no picture and no size";
    EXPECT_EQ(walk(PhotoAlbumType::SavedPhotos),
              (std::vector<std::string>{"error " + std::to_string(PhotoLibrary::kAccessDeniedError)}));
}

TEST_F(PhotoLibraryTest, WritingAPictureAddsAJPEGPhotoAndWritingNothingFails)
{
    PhotoLibrary& library = PhotoLibrary::shared();
    std::vector<std::string> answers;
    const auto answer = [&](const std::string& url, const std::optional<Error>& error) {
        answers.push_back(error ? "error " + std::to_string(error->code()) : url.substr(0, 26));
    };
    // A null image must fail with kInvalidDataError, and the 8 by 8 picture must succeed.
    library.writeImageToSavedPhotosAlbum(nullptr, Value::dictionary(), answer);
    library.writeImageToSavedPhotosAlbum(picture(8, 8), Value::dictionary(), answer);
    env.runUntilIdle();

    EXPECT_EQ(answers, (std::vector<std::string>{"error " + std::to_string(PhotoLibrary::kInvalidDataError),
                                                 "assets-library://asset/ass"}));
    // The two writes led to one prompt between them, and only the valid picture was added.
    EXPECT_EQ(library.promptCount(), 1);
    EXPECT_EQ(library.savedPhotosAlbum()->numberOfAssets(), 1);

    // Once access is denied, a write fails and the album keeps its single photo.
    library.setAuthorizationStatus(PhotoAuthorizationStatus::Denied);
    library.writeImageToSavedPhotosAlbum(picture(8, 8), Value::dictionary(), answer);
    env.runUntilIdle();
    EXPECT_EQ(answers.back(), "error " + std::to_string(PhotoLibrary::kAccessDeniedError));
    EXPECT_EQ(library.savedPhotosAlbum()->numberOfAssets(), 1);
}

}

TEST_F(PhotoLibraryTest, AKeptFolderHoldsEveryWrittenPhotoForTheNextLibrary)
{
    const TemporaryDirectory temporary{"saved-photos"};
    const auto folder = temporary.path() / "SavedPhotos";
    // first starts watching the folder before any photo is written. Its count of 0 below shows it
    // does not pick up files written later.
    PhotoLibrary first;
    first.keepSavedPhotosIn(folder);
    auto& library = PhotoLibrary::shared();
    library.keepSavedPhotosIn(folder);
    // Written photos are stored as IMG_1.JPG, IMG_2.JPG and so on, in the order they were written.
    library.writeImageToSavedPhotosAlbum(picture(8, 8), Value::dictionary(), {});
    library.writeImageToSavedPhotosAlbum(picture(4, 4), Value::dictionary(), {});
    env.runUntilIdle();

    EXPECT_TRUE(std::filesystem::exists(folder / "IMG_1.JPG"));
    EXPECT_TRUE(std::filesystem::exists(folder / "IMG_2.JPG"));
    // A library made after the writes reads both kept photos from the folder.
    PhotoLibrary next;
    next.keepSavedPhotosIn(folder);
    EXPECT_EQ(next.savedPhotosAlbum()->numberOfAssets(), 2);
    EXPECT_EQ(first.savedPhotosAlbum()->numberOfAssets(), 0);
}

}
