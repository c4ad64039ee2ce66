#pragma once

#include "Device/PhotoAsset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// An album (group) of the photo library: a name, a type, and its assets in
// the library's order, oldest first. A filter chooses which assets the album
// counts and walks: all of them, the photos only or the films only. Walking
// is synchronous, as the platform's is: the block gets each asset with its
// index among those the filter lets through, then one call with nullptr and
// -1 that ends the walk. The block may stop the walk early by setting its
// `stop` flag; the ending call still comes.
//
// Main thread only.
namespace kit {

// The album types, as flags (the platform's numbers).
enum class PhotoAlbumType : unsigned {
    Library = 1,
    Album = 2,
    Event = 4,
    Faces = 8,
    SavedPhotos = 16,
    PhotoStream = 32,
    All = 0xFFFFFFFFu,
};

constexpr bool includesAlbumType(PhotoAlbumType types, PhotoAlbumType type)
{
    return (static_cast<unsigned>(types) & static_cast<unsigned>(type)) != 0;
}

enum class PhotoAssetsFilter { AllAssets, AllPhotos, AllVideos };

class PhotoAlbum {
public:
    using AssetBlock = std::function<void(const std::shared_ptr<PhotoAsset>& asset, int index, bool& stop)>;

    static std::shared_ptr<PhotoAlbum> create(std::string name, PhotoAlbumType type);

    PhotoAlbum(std::string name, PhotoAlbumType type);

    const std::string& name() const { return name_; }
    PhotoAlbumType type() const { return type_; }

    PhotoAssetsFilter assetsFilter() const { return filter_; }
    void setAssetsFilter(PhotoAssetsFilter filter) { filter_ = filter; }

    int numberOfAssets() const;
    void enumerateAssets(const AssetBlock& block) const;
    // The thumbnail of the newest asset the filter lets through, or nullptr.
    std::shared_ptr<const Image> posterImage() const;

    // The library's side: assets join at the end, as the newest.
    void addAsset(std::shared_ptr<PhotoAsset> asset);
    void removeAllAssets() { assets_.clear(); }

private:
    std::vector<std::shared_ptr<PhotoAsset>> filteredAssets() const;

    std::string name_;
    PhotoAlbumType type_;
    PhotoAssetsFilter filter_ = PhotoAssetsFilter::AllAssets;
    std::vector<std::shared_ptr<PhotoAsset>> assets_;
};

}
