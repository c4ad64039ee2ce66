#include "Graphics/PngCodec.h"

#include "Graphics/PngChunkFilter.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace kit {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The first chunk follows the signature: length (4), type "IHDR" (4), width
// (4, big-endian), height (4).
constexpr std::size_t kHeaderTypeOffset = 12;
constexpr std::size_t kWidthOffset = 16;
constexpr std::size_t kHeightOffset = 20;
constexpr std::size_t kMinimumHeaderBytes = 24;

std::uint32_t readBigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<Reader*>(closure);
    if (reader->bytes.size() - reader->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

SurfaceHandle asArgb32(SurfaceHandle surface)
{
    if (cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32) {
        return surface;
    }
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    auto converted = adoptSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cairo = cairo_create(converted.get());
    cairo_set_source_surface(cairo, surface.get(), 0, 0);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    return converted;
}

}

bool PngCodec::hasSignature(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

SurfaceHandle PngCodec::decode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels)
{
    if (!hasSignature(bytes) || bytes.size() < kMinimumHeaderBytes ||
        std::memcmp(bytes.data() + kHeaderTypeOffset, "IHDR", 4) != 0) {
        return nullptr;
    }
    const std::int64_t width = readBigEndian32(bytes, kWidthOffset);
    const std::int64_t height = readBigEndian32(bytes, kHeightOffset);
    // Each side is below 2^32, so dividing keeps a forged header from
    // overflowing the product.
    if (width == 0 || height == 0 || width > maxPixels / height) {
        return nullptr;
    }
    const auto filtered = PngChunkFilter::filter(bytes);
    if (filtered.refused()) {
        return nullptr;
    }
    Reader reader{filtered.bytes};
    auto surface = adoptSurface(cairo_image_surface_create_from_png_stream(readChunk, &reader));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    return asArgb32(std::move(surface));
}

std::vector<std::uint8_t> PngCodec::encode(cairo_surface_t* surface)
{
    std::vector<std::uint8_t> bytes;
    if (cairo_surface_write_to_png_stream(surface, writeChunk, &bytes) != CAIRO_STATUS_SUCCESS) {
        return {};
    }
    return bytes;
}

}
