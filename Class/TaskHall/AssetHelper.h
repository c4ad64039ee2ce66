#pragma once

#include "Device/PhotoAsset.h"
#include "Device/PhotoLibrary.h"
#include "Foundation/Error.h"
#include "Graphics/Image.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// The application's one access to the device's photo library. For the
// screenshot picker it lists the screenshots of this device in the
// saved-photos album, newest first: photos stored as PNG whose pixels are
// exactly the main screen's (on an iPad: any picture of 3:4 proportions,
// upright or on its side), which are the pictures the upload screen's size
// check accepts. The list holds assets; a picture is made from an asset only
// when it is asked for.
//
// Listing is asynchronous: it starts on the next turn of the main queue and
// answers there, with the list, or with the library's error when the user
// has refused access. A library without a saved-photos album answers
// nothing. Each listing replaces the current list, which
// getPhotoCountOfCurrentGroup() and getImageAtIndex() read live.
//
// The first preparation of a library (of each library, should the platform
// replace it) asks it to save nothing to the album on systems from version
// 5 on, which puts the permission question to the user early; the answer is
// not looked at.
//
// The shared instance lives for the whole run. Main thread only.
class AssetHelper {
public:
    enum class ImageType { Thumbnail = 0, FullScreen = 1, FullResolution = 2 };

    using ResultBlock = std::function<void(const std::vector<std::shared_ptr<kit::PhotoAsset>>& assets)>;
    using ErrorBlock = std::function<void(const kit::Error& error)>;

    static constexpr float kTabletScreenshotRatio = 0.75f;
    static constexpr const char* kScreenshotForm = "PNG";
    // From this system version on the library is asked for access early.
    static constexpr const char* kEarlyAccessSystemVersion = "5";

    static AssetHelper& sharedAssetHelper();

    // Sets bReverse and, for a library not yet prepared, prepares it.
    void initAsset();

    void getSavedPhotoList(ResultBlock result, ErrorBlock error);
    int getPhotoCountOfCurrentGroup() const;
    // Nothing for an index outside the list.
    std::shared_ptr<const kit::Image> getImageAtIndex(int index, ImageType type) const;
    // Thumbnail, full-screen picture (edits applied), or the full-resolution
    // picture as stored at scale 1 (edits left out); nothing for any other type.
    static std::shared_ptr<const kit::Image> getImageFromAsset(const std::shared_ptr<kit::PhotoAsset>& asset,
                                                               ImageType type);

    bool bReverse() const { return bReverse_.load(); }
    const std::vector<std::shared_ptr<kit::PhotoAsset>>& assetPhotos() const { return assetPhotos_; }

    // Whether a picture of `pixelSize` is a screenshot of the device in use.
    static bool fitsScreen(kit::Size pixelSize);
    static bool isScreenshot(const kit::PhotoAsset& asset);

private:
    AssetHelper() = default;

    void listAlbum(const std::shared_ptr<kit::PhotoAlbum>& album, const ResultBlock& result);

    std::atomic<bool> bReverse_{false};
    std::weak_ptr<kit::PhotoLibrary> assetsLibrary_;
    std::vector<std::shared_ptr<kit::PhotoAsset>> assetPhotos_;
};
