#pragma once

#include "Foundation/Clock.h"
#include "Foundation/Value.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// One picture or film of the photo library. An asset is cheap: it knows its
// kind, its date, the form it is stored in and how to read its pixels, and
// reads them only when a picture is asked for (the size of a stored PNG is
// read from its header alone). The stored picture is what the camera or the
// screenshot wrote; edits the user made in the photo application are kept
// beside it (an edited picture and the "AdjustmentXMP" entry of the
// metadata), as the platform keeps them:
//
//   fullResolutionImage()  the picture as stored, at scale 1, edits left out;
//   fullScreenImage()      the edited picture when there is one, else the
//                          stored one, shrunk to fit the main screen's pixels;
//   thumbnail()            the centred square of the edited (or stored)
//                          picture, kThumbnailPixels on a side, at scale 1.
//
// The default representation's address has the platform's form,
// "assets-library://asset/asset.<EXT>?id=<UUID>&ext=<EXT>", with EXT the
// stored form in capitals ("PNG", "JPG"). Pictures that cannot be read give
// nullptr and a size of zero, never a crash. An asset may be read from any
// thread; the library hands assets out on the main thread.
namespace kit {

enum class PhotoAssetType { Photo, Video, Unknown };

class PhotoAsset {
    class Key {
        friend class PhotoAsset;
        Key() = default;
    };

public:
    using Loader = std::function<std::shared_ptr<const Image>()>;

    static constexpr int kThumbnailPixels = 150;
    static constexpr const char* kAdjustmentMetadataKey = "AdjustmentXMP";

    // A photo from a picture in memory, stored in `storedForm` ("PNG", "JPG").
    static std::shared_ptr<PhotoAsset> withImage(std::shared_ptr<const Image> image, std::string storedForm,
                                                 Clock::TimePoint date);
    // A photo from a PNG or JPEG file, read when its pixels are wanted; the
    // stored form follows the file's own signature.
    static std::shared_ptr<PhotoAsset> withFile(const std::filesystem::path& path, Clock::TimePoint date);
    // A film: listed by an album without a photo filter, never a picture.
    static std::shared_ptr<PhotoAsset> video(Clock::TimePoint date);

    PhotoAsset(Key, PhotoAssetType type, std::string storedForm, Clock::TimePoint date, Loader loader,
               std::optional<Size> knownDimensions);

    PhotoAssetType type() const { return type_; }
    Clock::TimePoint date() const { return date_; }
    // "PNG", "JPG", ... in capitals.
    const std::string& storedForm() const { return storedForm_; }

    // The default representation.
    const std::string& url() const { return url_; }
    // The stored picture's size in pixels; zero when it cannot be read.
    Size dimensions() const;
    // A dictionary; holds kAdjustmentMetadataKey when the asset was edited.
    Value metadata() const;

    std::shared_ptr<const Image> fullResolutionImage() const;
    std::shared_ptr<const Image> fullScreenImage() const;
    std::shared_ptr<const Image> thumbnail() const;

    // Records an edit: `edited` is what the photo application shows, and
    // `adjustmentXMP` the description of the edit it stores.
    void setEdit(std::shared_ptr<const Image> edited, std::string adjustmentXMP);

private:
    std::shared_ptr<const Image> shownImage() const;

    PhotoAssetType type_;
    std::string storedForm_;
    Clock::TimePoint date_;
    std::string url_;
    Loader loader_;
    // Guards the lazily read size and the edit.
    mutable std::mutex mutex_;
    mutable std::optional<Size> dimensions_;
    std::shared_ptr<const Image> edited_;
    std::string adjustmentXMP_;
};

}
