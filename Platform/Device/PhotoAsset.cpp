/*
 * Makes photo library assets from an in-memory image, from a file, or as a video placeholder. Each
 * one keeps a loader that is run again on every image request. Dimensions come from the image,
 * from a PNG header or from a later decode, and are then cached under the mutex. An edit replaces
 * the shown image, from which the full-screen and thumbnail images are derived, and it also adds
 * adjustment metadata.
 */
#include "Device/PhotoAsset.h"

#include "Device/Device.h"
#include "Graphics/PngCodec.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace kit {

namespace {

// A PNG's signature, the IHDR chunk's length and name, then its width and height.
constexpr std::size_t kPngSizeOffset = 16;
// 8 signature bytes, 4 length, 4 name, 4 width and 4 height make 24; the width starts at byte 16.
constexpr std::size_t kPngHeaderBytes = 24;

std::uint32_t bigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

// Reads at most `limit` bytes; a shorter file gives a shorter result, and a file that cannot be
// opened gives an empty one.
Bytes readFile(const std::filesystem::path& path, std::size_t limit)
{
    std::ifstream file(path, std::ios::binary);
    Bytes bytes;
    if (!file) {
        return bytes;
    }
    bytes.resize(limit);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

Bytes readWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::optional<Size> pngHeaderSize(const Bytes& header)
{
    // A short or non-PNG header gives no size, so such a file's dimensions come from decoding it
    // later.
    if (header.size() < kPngHeaderBytes || !PngCodec::hasSignature(header)) {
        return std::nullopt;
    }
    return Size{static_cast<double>(bigEndian32(header.data() + kPngSizeOffset)),
                static_cast<double>(bigEndian32(header.data() + kPngSizeOffset + 4))};
}

std::string makeURL(const std::string& storedForm)
{
    // Each URL gets a fresh UUID, so two assets with the same stored form still differ.
    return "assets-library://asset/asset." + storedForm + "?id=" + Device::makeUuidText() + "&ext=" + storedForm;
}

}

std::shared_ptr<PhotoAsset> PhotoAsset::withImage(std::shared_ptr<const Image> image, std::string storedForm,
                                                  Clock::TimePoint date)
{
    std::optional<Size> dimensions;
    if (image) {
        dimensions = Size{static_cast<double>(image->pixelWidth()), static_cast<double>(image->pixelHeight())};
    }
    return std::make_shared<PhotoAsset>(Key{}, PhotoAssetType::Photo, std::move(storedForm), date,
                                        [image] { return image; }, dimensions);
}

std::shared_ptr<PhotoAsset> PhotoAsset::withFile(const std::filesystem::path& path, Clock::TimePoint date)
{
    const Bytes header = readFile(path, kPngHeaderBytes);
    const bool png = PngCodec::hasSignature(header);
    // Only the header is read now; the loader reads and decodes the whole file on every request.
    return std::make_shared<PhotoAsset>(Key{}, PhotoAssetType::Photo, png ? "PNG" : "JPG", date,
                                        [path] { return Image::decode(readWholeFile(path)); }, pngHeaderSize(header));
}

std::shared_ptr<PhotoAsset> PhotoAsset::video(Clock::TimePoint date)
{
    // A video loads no image, but its size is already known, so dimensions() never tries to decode
    // it.
    return std::make_shared<PhotoAsset>(Key{}, PhotoAssetType::Video, "MOV", date, [] { return nullptr; },
                                        Size{});
}

PhotoAsset::PhotoAsset(Key, PhotoAssetType type, std::string storedForm, Clock::TimePoint date, Loader loader,
                       std::optional<Size> knownDimensions)
    : type_(type)
    , storedForm_(std::move(storedForm))
    , date_(date)
    , url_(makeURL(storedForm_))
    , loader_(std::move(loader))
    , dimensions_(knownDimensions)
{
}

Size PhotoAsset::dimensions() const
{
    {
        // The lock is dropped during decoding so a slow loader does not hold it; two threads may
        // both decode and store the same size.
        std::lock_guard lock(mutex_);
        if (dimensions_) {
            return *dimensions_;
        }
    }
    const auto image = fullResolutionImage();
    // A failed load caches a zero size, so it is not tried again.
    const Size size = image ? Size{static_cast<double>(image->pixelWidth()), static_cast<double>(image->pixelHeight())}
                            : Size{};
    std::lock_guard lock(mutex_);
    dimensions_ = size;
    return size;
}

Value PhotoAsset::metadata() const
{
    Value metadata = Value::dictionary();
    std::lock_guard lock(mutex_);
    if (edited_) {
        // The adjustment entry appears only while an edited image is set; the XMP text alone does
        // not add it.
        metadata.set(kAdjustmentMetadataKey, adjustmentXMP_);
    }
    return metadata;
}

std::shared_ptr<const Image> PhotoAsset::fullResolutionImage() const
{
    const auto image = loader_();
    // An image at scale 1 is returned as is; one at any other scale is redrawn through scaledTo at
    // its own pixel size.
    if (!image || image->scale() == 1) {
        return image;
    }
    return image->scaledTo(Size{static_cast<double>(image->pixelWidth()), static_cast<double>(image->pixelHeight())});
}

std::shared_ptr<const Image> PhotoAsset::fullScreenImage() const
{
    const auto image = shownImage();
    if (!image) {
        return nullptr;
    }
    const Device device = Device::current();
    const double screenWidth = device.screenWidth() * device.screenScale();
    const double screenHeight = device.screenHeight() * device.screenScale();
    // Example: a 640 × 1136 pixel screen and a 3264 × 2448 image give min(1, 0.196, 0.464) =
    // 0.196, so about 640 × 480.
    const double factor =
        std::min({1.0, screenWidth / image->pixelWidth(), screenHeight / image->pixelHeight()});
    if (factor >= 1) {
        return image;
    }
    return image->scaledTo(Size{image->pixelWidth() * factor, image->pixelHeight() * factor});
}

std::shared_ptr<const Image> PhotoAsset::thumbnail() const
{
    const auto image = shownImage();
    if (!image) {
        return nullptr;
    }
    // The largest centred square: 300 × 200 pixels gives side 200 at origin (50, 0).
    const double side = std::min(image->pixelWidth(), image->pixelHeight());
    const Rect square{(image->pixelWidth() - side) / 2, (image->pixelHeight() - side) / 2, side, side};
    const auto cut = image->cropped(square);
    // A failed crop gives nullptr instead of a thumbnail.
    return cut ? cut->scaledTo(Size{kThumbnailPixels, kThumbnailPixels}) : nullptr;
}

void PhotoAsset::setEdit(std::shared_ptr<const Image> edited, std::string adjustmentXMP)
{
    std::lock_guard lock(mutex_);
    edited_ = std::move(edited);
    adjustmentXMP_ = std::move(adjustmentXMP);
}

std::shared_ptr<const Image> PhotoAsset::shownImage() const
{
    {
        std::lock_guard lock(mutex_);
        // An edit takes priority for the shown, full-screen and thumbnail images, while
        // fullResolutionImage always loads the original.
        if (edited_) {
            return edited_;
        }
    }
    return fullResolutionImage();
}

}
