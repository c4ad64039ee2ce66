/*
 * Loads images from resource folders, files, encoded bytes or cairo surfaces, and keeps each as a
 * cairo surface with a scale and cap insets. named() first looks in a process-wide cache keyed by
 * name and by whether the screen prefers double scale. On a miss it tries the candidate file names
 * in order across every search folder and caches the first file that reads and decodes;
 * setSearchPaths() empties that cache. decode() picks PNG or JPEG by signature. The remaining
 * methods derive new images: resizable() and stretchable() share the surface with new caps,
 * cropped() and fromSurface() copy pixels into a new ARGB32 surface, and scaledTo() and
 * withColor() draw through a BitmapContext.
 */
#include "Graphics/Image.h"

#include "Foundation/Bundle.h"
#include "Graphics/BitmapContext.h"
#include "Graphics/JpegCodec.h"
#include "Graphics/PngCodec.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace kit {

namespace {

// readFile returns nothing for any file larger than this, without reading it.
constexpr std::uintmax_t kMaxImageFileBytes = 64 * 1024 * 1024;
constexpr std::string_view kDefaultExtension = ".png";
constexpr std::string_view kDoubleScaleSuffix = "@2x";
constexpr double kDoubleScale = 2;

// Zero, negative, infinite and NaN scales become 1, so size() never divides by zero.
double sanitizedScale(double scale)
{
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Lets "Icon.PNG" split like "icon.png"; the extension is kept as written.
bool endsWithIgnoringCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// A resource name names a file in a resource folder, never a path.
bool isPlainName(std::string_view name)
{
    // The three-byte view includes the NUL, so a name containing a slash, a backslash or a NUL is
    // refused, as are "." and "..".
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name != "." && name != "..";
}

struct ResourceName {
    std::string stem;
    std::string extension;
};

// The extension is matched in any case, and a name with none gets ".png": "tab.JPG" gives stem
// "tab" and extension ".JPG", while "tab" gives "tab" and ".png".
ResourceName splitName(std::string_view name)
{
    for (std::string_view extension : {".png", ".jpg", ".jpeg"}) {
        if (endsWithIgnoringCase(name, extension)) {
            return {std::string(name.substr(0, name.size() - extension.size())),
                    std::string(name.substr(name.size() - extension.size()))};
        }
    }
    return {std::string(name), std::string(kDefaultExtension)};
}

struct Candidate {
    std::string fileName;
    double scale;
};

std::vector<Candidate> candidatesFor(std::string_view name, double screenScale)
{
    const ResourceName parts = splitName(name);
    if (endsWith(parts.stem, kDoubleScaleSuffix)) {
        return {{parts.stem + parts.extension, kDoubleScale}};
    }
    Candidate single{parts.stem + parts.extension, 1};
    Candidate twice{parts.stem + std::string(kDoubleScaleSuffix) + parts.extension, kDoubleScale};
    if (screenScale >= kDoubleScale) {
        return {twice, single};
    }
    return {single, twice};
}

std::optional<Bytes> readFile(const std::filesystem::path& path)
{
    std::error_code error;
    // file_size fails for missing files and for directories, so those give nothing before any open
    // is attempted.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxImageFileBytes) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    Bytes bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read, such as a file that shrank after its size was taken, gives nothing rather than
    // a partly filled buffer.
    if (file.gcount() != static_cast<std::streamsize>(bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

struct NamedImages {
    std::mutex mutex;
    // Set once, when shared() first builds the instance.
    std::vector<std::filesystem::path> searchPaths = Image::defaultSearchPaths();
    // Keyed by name and by whether the screen prefers "@2x".
    std::map<std::pair<std::string, bool>, std::shared_ptr<const Image>> cache;

    static NamedImages& shared()
    {
        static NamedImages images;
        return images;
    }
};

// SOURCE replaces the new surface's pixels instead of blending over them, so the source's alpha is
// copied exactly.
SurfaceHandle copyAsArgb32(cairo_surface_t* source, int x, int y, int width, int height)
{
    auto copy = adoptSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cairo = cairo_create(copy.get());
    cairo_set_source_surface(cairo, source, -x, -y);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    return copy;
}

}

Image::Image(Key, SurfaceHandle surface, double scale, EdgeInsets capInsets)
    : surface_(std::move(surface)), scale_(sanitizedScale(scale)), capInsets_(capInsets)
{
}

std::vector<std::filesystem::path> Image::defaultSearchPaths()
{
    return Bundle::defaultResourceFolders();
}

std::vector<std::filesystem::path> Image::searchPaths()
{
    auto& images = NamedImages::shared();
    std::lock_guard lock(images.mutex);
    return images.searchPaths;
}

void Image::setSearchPaths(std::vector<std::filesystem::path> paths)
{
    auto& images = NamedImages::shared();
    std::lock_guard lock(images.mutex);
    images.searchPaths = std::move(paths);
    images.cache.clear();
}

std::shared_ptr<const Image> Image::named(std::string_view name, double screenScale)
{
    if (!isPlainName(name)) {
        return nullptr;
    }
    auto& images = NamedImages::shared();
    // The flag follows the same screenScale ≥ 2 test as the candidate order, so scales 2 and 3
    // share one entry.
    const auto key = std::make_pair(std::string(name), screenScale >= kDoubleScale);
    std::vector<std::filesystem::path> folders;
    {
        std::lock_guard lock(images.mutex);
        if (const auto cached = images.cache.find(key); cached != images.cache.end()) {
            return cached->second;
        }
        // The folders are copied and the lock is released before any file is read or decoded, so a
        // slow load does not block other lookups.
        folders = images.searchPaths;
    }
    for (const Candidate& candidate : candidatesFor(name, screenScale)) {
        for (const auto& folder : folders) {
            const auto bytes = readFile(folder / candidate.fileName);
            if (!bytes) {
                continue;
            }
            auto image = decode(*bytes, candidate.scale);
            if (!image) {
                continue;
            }
            std::lock_guard lock(images.mutex);
            // If another thread cached the same key in the meantime, try_emplace keeps that image
            // and returns it, so every caller of a key gets one image.
            return images.cache.try_emplace(key, std::move(image)).first->second;
        }
    }
    // Failures are not cached, so a later call tries the files again.
    return nullptr;
}

std::shared_ptr<const Image> Image::decode(std::span<const std::uint8_t> bytes, double scale, std::int64_t maxPixels)
{
    SurfaceHandle surface;
    if (PngCodec::hasSignature(bytes)) {
        surface = PngCodec::decode(bytes, maxPixels);
    } else if (JpegCodec::hasSignature(bytes)) {
        surface = JpegCodec::decode(bytes, maxPixels);
    }
    // Bytes that match neither signature, or that the codec rejects, give nullptr.
    if (!surface) {
        return nullptr;
    }
    return std::make_shared<const Image>(Key(), std::move(surface), scale, EdgeInsets{});
}

std::shared_ptr<const Image> Image::fromFile(const std::filesystem::path& path)
{
    const auto bytes = readFile(path);
    if (!bytes) {
        return nullptr;
    }
    const bool doubleScale = endsWith(path.stem().string(), kDoubleScaleSuffix);
    return decode(*bytes, doubleScale ? kDoubleScale : 1);
}

std::shared_ptr<const Image> Image::fromSurface(cairo_surface_t* surface, double scale)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return nullptr;
    }
    // Flushing first makes pending drawing on the source reach its pixels before they are copied.
    cairo_surface_flush(surface);
    // The image gets a full-size copy of its own rather than holding the caller's surface.
    auto copy = copyAsArgb32(surface, 0, 0, cairo_image_surface_get_width(surface),
                             cairo_image_surface_get_height(surface));
    return std::make_shared<const Image>(Key(), std::move(copy), scale, EdgeInsets{});
}

std::shared_ptr<const Image> Image::withColor(Color color)
{
    BitmapContext context({1, 1}, 1);
    context.fillRect({0, 0, 1, 1}, color);
    return context.makeImage();
}

int Image::pixelWidth() const
{
    return cairo_image_surface_get_width(surface_.get());
}

int Image::pixelHeight() const
{
    return cairo_image_surface_get_height(surface_.get());
}

Size Image::size() const
{
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

std::shared_ptr<const Image> Image::stretchable(double leftCapWidth, double topCapHeight) const
{
    constexpr double kStretchedPoint = 1;
    const Size points = size();
    EdgeInsets caps;
    if (leftCapWidth > 0) {
        caps.left = leftCapWidth;
        // leftCapWidth 10 on an image 30 points wide gives a left cap of 10 and a right cap of 30
        // − 10 − 1 = 19, leaving one point to stretch; a cap of 0 or less leaves that axis without
        // caps.
        caps.right = std::max(points.width - leftCapWidth - kStretchedPoint, 0.0);
    }
    if (topCapHeight > 0) {
        caps.top = topCapHeight;
        caps.bottom = std::max(points.height - topCapHeight - kStretchedPoint, 0.0);
    }
    return resizable(caps);
}

std::shared_ptr<const Image> Image::resizable(EdgeInsets capInsets) const
{
    // Negative and NaN insets become 0, and the new image shares this one's surface.
    auto nonNegative = [](double value) { return value > 0 ? value : 0.0; };
    const EdgeInsets caps{nonNegative(capInsets.top), nonNegative(capInsets.left), nonNegative(capInsets.bottom),
                          nonNegative(capInsets.right)};
    return std::make_shared<const Image>(Key(), surface_, scale_, caps);
}

std::shared_ptr<const Image> Image::scaledTo(Size size, double scale) const
{
    // The whole image is redrawn into a context of the requested point size and scale.
    BitmapContext context(size, scale);
    context.drawImage(*this, {0, 0, size.width, size.height});
    return context.makeImage();
}

SurfaceHandle Image::downscaledSurface(int pixelWidth, int pixelHeight) const
{
    return downscaled_.of(surface_.get(), pixelWidth, pixelHeight);
}

std::shared_ptr<const Image> Image::cropped(Rect pixelRect) const
{
    if (!std::isfinite(pixelRect.origin.x) || !std::isfinite(pixelRect.origin.y) ||
        !std::isfinite(pixelRect.size.width) || !std::isfinite(pixelRect.size.height)) {
        return nullptr;
    }
    const Rect bounds(0, 0, pixelWidth(), pixelHeight());
    // The rectangle is grown outwards to whole pixels and then clipped to the image: (0.5, 0.5, 2,
    // 2) becomes (0, 0, 3, 3).
    const double left = std::floor(pixelRect.minX());
    const double top = std::floor(pixelRect.minY());
    const Rect outward(left, top, std::ceil(pixelRect.maxX()) - left, std::ceil(pixelRect.maxY()) - top);
    const Rect kept = outward.intersection(bounds);
    // A rectangle that is zero-sized or lies wholly outside the image gives nullptr.
    if (kept.isEmpty()) {
        return nullptr;
    }
    auto copy = copyAsArgb32(surface_.get(), static_cast<int>(kept.minX()), static_cast<int>(kept.minY()),
                             static_cast<int>(kept.width()), static_cast<int>(kept.height()));
    // The crop keeps the scale but not the cap insets.
    return std::make_shared<const Image>(Key(), std::move(copy), scale_, EdgeInsets{});
}

Bytes Image::pngData() const
{
    return PngCodec::encode(surface_.get());
}

Bytes Image::jpegData(double quality) const
{
    return JpegCodec::encode(surface_.get(), quality);
}

Color Image::pixelAt(int x, int y) const
{
    // Coordinates outside the image give a clear colour and read no pixel data.
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) {
        return Color::clear();
    }
    const std::uint8_t* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::uint32_t pixel = 0;
    // Reads one native-endian ARGB32 pixel, which cairo stores premultiplied with alpha in the top
    // byte.
    std::memcpy(&pixel, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof pixel);
    const double alpha = (pixel >> 24) & 0xFF;
    if (alpha == 0) {
        return Color::clear();
    }
    // Each channel is divided back by alpha: a half-transparent pure red pixel with alpha 128 and
    // red 128 gives red 255 and alpha 128/255.
    auto unpremultiplied = [alpha](std::uint32_t channel) { return std::round(channel * 255.0 / alpha); };
    return Color::rgba(unpremultiplied((pixel >> 16) & 0xFF), unpremultiplied((pixel >> 8) & 0xFF),
                       unpremultiplied(pixel & 0xFF), alpha / 255);
}

}
