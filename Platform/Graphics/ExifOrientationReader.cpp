/*
 * Reads the EXIF orientation tag from raw bytes with libexif, and turns a decoded surface upright
 * by copying each pixel from where that orientation stored it. read() falls back to Up whenever a
 * step fails: empty bytes, data libexif cannot parse, a missing or non-SHORT tag, or a value
 * outside 1 to 8. upright() makes a fresh ARGB32 surface, with width and height exchanged for
 * values 5 to 8, and fills it pixel by pixel through sourceOf(). If that surface cannot be made,
 * it hands back the input unchanged.
 */
#include "Graphics/ExifOrientationReader.h"

#include <cairo.h>

#include <cstring>
#include <memory>

#include <libexif/exif-data.h>

namespace kit {

namespace {

constexpr int kBytesPerPixel = 4;

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// Values 5 to 8 exchange rows and columns, so the upright width is the stored height.
bool swapsSides(ExifOrientation orientation)
{
    return static_cast<int>(orientation) >= static_cast<int>(ExifOrientation::LeftMirrored);
}

struct SourcePixel {
    int x;
    int y;
};

// Where the pixel (x, y) of the upright picture lies in the stored one,
// which is `width` × `height` pixels.
SourcePixel sourceOf(ExifOrientation orientation, int x, int y, int width, int height)
{
    // Worked example: Right with a stored 4 × 3 picture gives an upright 3 × 4 picture, and
    // upright (0, 0) reads stored (0, 2), the bottom-left pixel.
    switch (orientation) {
    case ExifOrientation::Up:
        return {x, y};
    case ExifOrientation::UpMirrored:
        return {width - 1 - x, y};
    case ExifOrientation::Down:
        return {width - 1 - x, height - 1 - y};
    case ExifOrientation::DownMirrored:
        return {x, height - 1 - y};
    case ExifOrientation::LeftMirrored:
        return {y, x};
    case ExifOrientation::Right:
        return {y, height - 1 - x};
    case ExifOrientation::RightMirrored:
        return {width - 1 - y, height - 1 - x};
    case ExifOrientation::Left:
        return {width - 1 - y, x};
    }
    // Reached only for a value outside the enumerators, which is copied as is.
    return {x, y};
}

}

ExifOrientation ExifOrientationReader::read(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) {
        return ExifOrientation::Up;
    }
    const std::unique_ptr<ExifData, ExifDataRelease> data(
        exif_data_new_from_data(bytes.data(), static_cast<unsigned int>(bytes.size())));
    if (!data) {
        return ExifOrientation::Up;
    }
    ExifEntry* entry = exif_data_get_entry(data.get(), EXIF_TAG_ORIENTATION);
    // The tag is read as one 16-bit value, so the entry must hold at least one component of two
    // bytes before exif_get_short touches its data.
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2) {
        return ExifOrientation::Up;
    }
    // EXIF data may be big- or little-endian, so the block's own byte order is used.
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    if (value < static_cast<int>(ExifOrientation::Up) || value > static_cast<int>(ExifOrientation::Left)) {
        return ExifOrientation::Up;
    }
    return static_cast<ExifOrientation>(value);
}

SurfaceHandle ExifOrientationReader::upright(SurfaceHandle surface, ExifOrientation orientation)
{
    if (!surface || orientation == ExifOrientation::Up) {
        return surface;
    }
    cairo_surface_t* source = surface.get();
    // Flushing puts any pending cairo drawing into the pixel buffer before it is read directly.
    cairo_surface_flush(source);
    const int width = cairo_image_surface_get_width(source);
    const int height = cairo_image_surface_get_height(source);
    const int uprightWidth = swapsSides(orientation) ? height : width;
    const int uprightHeight = swapsSides(orientation) ? width : height;
    cairo_surface_t* turned = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, uprightWidth, uprightHeight);
    if (cairo_surface_status(turned) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(turned);
        return surface;
    }
    const std::uint8_t* from = cairo_image_surface_get_data(source);
    const int fromStride = cairo_image_surface_get_stride(source);
    std::uint8_t* to = cairo_image_surface_get_data(turned);
    const int toStride = cairo_image_surface_get_stride(turned);
    for (int y = 0; y < uprightHeight; ++y) {
        for (int x = 0; x < uprightWidth; ++x) {
            const SourcePixel pixel = sourceOf(orientation, x, y, width, height);
            // The row offset is computed in ptrdiff_t so a tall surface's y × stride cannot
            // overflow int.
            std::memcpy(to + static_cast<std::ptrdiff_t>(y) * toStride + x * kBytesPerPixel,
                        from + static_cast<std::ptrdiff_t>(pixel.y) * fromStride + pixel.x * kBytesPerPixel,
                        kBytesPerPixel);
        }
    }
    // The pixels were written behind cairo's back; marking the surface dirty keeps cairo from
    // drawing it with stale cached data.
    cairo_surface_mark_dirty(turned);
    return adoptSurface(turned);
}

}
