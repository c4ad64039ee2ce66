/*
 * Keeps one screenshot list for the picker. getSavedPhotoList empties it on the main queue and the
 * library enumerates the saved-photos album. listAlbum keeps what isScreenshot accepts and, when
 * the album ends, reverses the list and hands it over. The readers index that same vector, so a
 * count taken before a listing can be stale after it.
 */
#include "TaskHall/AssetHelper.h"

#include "Device/Device.h"
#include "Foundation/Dispatch.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Screen.h"

#include <algorithm>

AssetHelper& AssetHelper::sharedAssetHelper()
{
    // Made once, on first use, by the language's thread-safe initialisation.
    static AssetHelper& helper = []() -> AssetHelper& {
        static AssetHelper instance;
        instance.initAsset();
        return instance;
    }();
    return helper;
}

void AssetHelper::initAsset()
{
    bReverse_ = true;
    kit::PhotoLibrary& library = kit::PhotoLibrary::shared();
    // The library is held weakly and compared by address, so each library instance is prepared
    // once; a replaced library fails the check and is prepared again.
    if (assetsLibrary_.lock().get() == &library) {
        return;
    }
    assetsLibrary_ = library.weak_from_this();
    if (kit::Device::current().systemVersion() >= kEarlyAccessSystemVersion) {
        library.writeImageToSavedPhotosAlbum(nullptr, kit::Value::dictionary(), {});
    }
}

void AssetHelper::getSavedPhotoList(ResultBlock result, ErrorBlock error)
{
    initAsset();
    // The list is emptied inside the queued block, so the old list stays readable until the
    // listing actually starts.
    kit::dispatch::main([this, result = std::move(result), error = std::move(error)] {
        assetPhotos_.clear();
        kit::PhotoLibrary::shared().enumerateGroupsWithTypes(
            kit::PhotoAlbumType::SavedPhotos,
            [this, result](const std::shared_ptr<kit::PhotoAlbum>& album) {
                if (album && album->type() == kit::PhotoAlbumType::SavedPhotos) {
                    listAlbum(album, result);
                }
            },
            [error](const kit::Error& failure) {
                if (error) {
                    error(failure);
                }
            });
    });
}

void AssetHelper::listAlbum(const std::shared_ptr<kit::PhotoAlbum>& album, const ResultBlock& result)
{
    album->setAssetsFilter(kit::PhotoAssetsFilter::AllPhotos);
    // A null asset marks the end of the album: non-null assets are only filtered in, and the null
    // one triggers the reversal and the single answer.
    album->enumerateAssets([this, &result](const std::shared_ptr<kit::PhotoAsset>& asset, int, bool&) {
        if (asset) {
            if (isScreenshot(*asset)) {
                assetPhotos_.push_back(asset);
            }
            return;
        }
        // initAsset always sets bReverse true, so the list gathered in album order is turned
        // newest first.
        if (bReverse()) {
            std::ranges::reverse(assetPhotos_);
        }
        if (result) {
            result(assetPhotos_);
        }
    });
}

int AssetHelper::getPhotoCountOfCurrentGroup() const
{
    return static_cast<int>(assetPhotos_.size());
}

std::shared_ptr<const kit::Image> AssetHelper::getImageAtIndex(int index, ImageType type) const
{
    // The check uses the live size: with 3 screenshots listed, index 3 or -1 gives nothing.
    if (index < 0 || index >= getPhotoCountOfCurrentGroup()) {
        return nullptr;
    }
    return getImageFromAsset(assetPhotos_[static_cast<std::size_t>(index)], type);
}

std::shared_ptr<const kit::Image> AssetHelper::getImageFromAsset(const std::shared_ptr<kit::PhotoAsset>& asset,
                                                                 ImageType type)
{
    if (!asset) {
        return nullptr;
    }
    switch (type) {
    case ImageType::Thumbnail:
        return asset->thumbnail();
    case ImageType::FullScreen:
        return asset->fullScreenImage();
    case ImageType::FullResolution:
        return asset->fullResolutionImage();
    }
    return nullptr;
}

bool AssetHelper::fitsScreen(kit::Size pixelSize)
{
    // Either orientation passes on an iPad: 1536×2048 gives width/height 0.75, and 2048×1536 gives
    // height/width 0.75.
    if (kit::Device::current().model() == "iPad") {
        const auto width = static_cast<float>(pixelSize.width);
        const auto height = static_cast<float>(pixelSize.height);
        return height / width == kTabletScreenshotRatio || width / height == kTabletScreenshotRatio;
    }
    // Elsewhere the pixel size must equal points times scale exactly: a 320×480-point screen at
    // scale 2 needs 640×960.
    const double scale = kit::Screen::main().scale();
    return pixelSize.width == scale * ScreenMetrics::screenWidth() &&
           pixelSize.height == scale * ScreenMetrics::screenHeight();
}

bool AssetHelper::isScreenshot(const kit::PhotoAsset& asset)
{
    // The type and suffix checks run first, so dimensions are read only for PNG photos.
    return asset.type() == kit::PhotoAssetType::Photo && asset.url().ends_with(kScreenshotForm) &&
           fitsScreen(asset.dimensions());
}
