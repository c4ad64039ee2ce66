/*
 * An album stores every asset it is given, in insertion order. Each count, walk or poster query
 * builds a fresh filtered copy through filteredAssets, so a filter change applies at once.
 */
#include "Device/PhotoAlbum.h"

namespace kit {

std::shared_ptr<PhotoAlbum> PhotoAlbum::create(std::string name, PhotoAlbumType type)
{
    return std::make_shared<PhotoAlbum>(std::move(name), type);
}

PhotoAlbum::PhotoAlbum(std::string name, PhotoAlbumType type) : name_(std::move(name)), type_(type) {}

int PhotoAlbum::numberOfAssets() const
{
    return static_cast<int>(filteredAssets().size());
}

void PhotoAlbum::enumerateAssets(const AssetBlock& block) const
{
    const auto assets = filteredAssets();
    bool stop = false;
    for (std::size_t index = 0; index < assets.size() && !stop; ++index) {
        // The index is the asset's position in the filtered list, and `stop` is checked before
        // each call.
        block(assets[index], static_cast<int>(index), stop);
    }
    // The ending call always comes, even for an empty album or after the block has set `stop`.
    block(nullptr, -1, stop);
}

std::shared_ptr<const Image> PhotoAlbum::posterImage() const
{
    const auto assets = filteredAssets();
    // addAsset appends, so back() is the newest asset the filter lets through.
    return assets.empty() ? nullptr : assets.back()->thumbnail();
}

void PhotoAlbum::addAsset(std::shared_ptr<PhotoAsset> asset)
{
    // Null assets are dropped, so filteredAssets can dereference every entry.
    if (asset) {
        assets_.push_back(std::move(asset));
    }
}

std::vector<std::shared_ptr<PhotoAsset>> PhotoAlbum::filteredAssets() const
{
    std::vector<std::shared_ptr<PhotoAsset>> kept;
    for (const auto& asset : assets_) {
        const bool photo = asset->type() == PhotoAssetType::Photo;
        const bool video = asset->type() == PhotoAssetType::Video;
        // Assets of any other type pass only under AllAssets.
        if (filter_ == PhotoAssetsFilter::AllAssets || (filter_ == PhotoAssetsFilter::AllPhotos && photo) ||
            (filter_ == PhotoAssetsFilter::AllVideos && video)) {
            kept.push_back(asset);
        }
    }
    return kept;
}

}
