#include "Graphics/PngCodec.h"

#include "Graphics/PngChunkFilter.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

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

// The surface owns its pixels under this key, and frees them with itself.
const cairo_user_data_key_t kPixelsKey{};

// What the reader's callbacks fill, owned by the caller of the function
// that jumps (see decodeInto).
struct Reading {
    SurfaceHandle surface;
    unsigned char* pixels = nullptr;
    std::size_t stride = 0;
    // From the first row on, every warning is about the picture's data (the
    // filter leaves no chunk after it but IEND): data past the rows, a
    // stream broken or ending early, a wrong checksum. Each refuses it.
    bool rowsBegun = false;
    // IEND was read after every row had come.
    bool whole = false;
};

Reading& readingOf(png_structp png)
{
    return *static_cast<Reading*>(png_get_progressive_ptr(png));
}

// libpng reports an error through this function, which must not return: it
// jumps back to the setjmp of decodeInto. The callbacks between hold nothing
// that needs a destructor; what they fill is the caller's.
[[noreturn]] void jumpBack(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void refuseDataWarnings(png_structp png, png_const_charp message)
{
    if (static_cast<Reading*>(png_get_error_ptr(png))->rowsBegun) {
        png_error(png, message);
    }
}

// (a * c + 127) / 255 as cairo's own reader rounds it.
std::uint8_t multiplyAlpha(std::uint8_t alpha, std::uint8_t colour)
{
    const unsigned product = unsigned{alpha} * colour + 0x80;
    return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
}

// A row of RGBA bytes (RGB ones carry a filler of 255) to cairo's pixels:
// native-endian ARGB words, the colours premultiplied by the alpha.
void toCairoPixels(png_structp, png_row_infop row, png_bytep data)
{
    for (std::size_t offset = 0; offset < row->rowbytes; offset += 4) {
        std::uint8_t* pixel = data + offset;
        const std::uint8_t alpha = pixel[3];
        std::uint32_t word = 0;
        if (alpha == 0xff) {
            word = std::uint32_t{alpha} << 24 | std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
        } else if (alpha != 0) {
            word = std::uint32_t{alpha} << 24 | std::uint32_t{multiplyAlpha(alpha, pixel[0])} << 16 |
                   std::uint32_t{multiplyAlpha(alpha, pixel[1])} << 8 | multiplyAlpha(alpha, pixel[2]);
        }
        std::memcpy(pixel, &word, sizeof word);
    }
}

// Before the first row: every layout is turned into 8-bit RGBA, as cairo's
// own reader turns it, and the surface is made for it.
void onInfo(png_structp png, png_infop info)
{
    auto& reading = readingOf(png);
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (bitDepth < 8) {
        png_set_packing(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_set_interlace_handling(png);
    }
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_read_user_transform_fn(png, toCairoPixels);
    png_read_update_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    reading.stride = static_cast<std::size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width));
    // Every pixel is written by the rows, so the memory is not cleared first
    // (as cairo's own reader does not clear it).
    reading.pixels = static_cast<unsigned char*>(std::malloc(reading.stride * static_cast<std::size_t>(height)));
    if (!reading.pixels) {
        png_error(png, "no memory for the picture");
    }
    reading.surface = adoptSurface(cairo_image_surface_create_for_data(
        reading.pixels, CAIRO_FORMAT_ARGB32, width, height, static_cast<int>(reading.stride)));
    if (cairo_surface_set_user_data(reading.surface.get(), &kPixelsKey, reading.pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        std::free(reading.pixels);
        png_error(png, "no memory for the picture");
    }
    reading.rowsBegun = true;
}

// Each row as it is inflated; an interlaced picture's rows come once per
// pass, each pass adding its pixels (`row` is empty for a row a pass skips).
void onRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int)
{
    auto& reading = readingOf(png);
    if (row) {
        png_progressive_combine_row(png, reading.pixels + rowNumber * reading.stride, row);
    }
}

// libpng reads IEND once the data stream has ended, which it may do before
// the last row: the rows are whole when the last pass, or the last row of a
// picture without passes, is behind the reader.
void onEnd(png_structp png, png_infop info)
{
    constexpr int kLastPass = 6;
    readingOf(png).whole =
        png_get_current_pass_number(png) > kLastPass || png_get_current_row_number(png) >= png_get_image_height(png, info);
}

// Reads `bytes` through libpng's progressive reader, which inflates the
// picture's data as it comes, a row at a time, and stops at the first byte
// the stream holds past the last row (warning then, which refuses the
// picture here): so a stream carrying gigabytes after its rows costs one
// row more than the picture, with no pass over the data but the one that
// decodes it. True when the picture came out whole.
bool decodeInto(std::vector<std::uint8_t>& bytes, Reading& reading)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, jumpBack, refuseDataWarnings);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (!info) {
        png_error(png, "no memory for the picture's information");
    }
    png_set_progressive_read_fn(png, &reading, onInfo, onRow, onEnd);
    png_process_data(png, info, bytes.data(), bytes.size());
    png_destroy_read_struct(&png, &info, nullptr);
    return reading.whole;
}

cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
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
    auto filtered = PngChunkFilter::filter(bytes);
    if (filtered.refused()) {
        return nullptr;
    }
    Reading reading;
    if (!decodeInto(filtered.bytes, reading)) {
        return nullptr;
    }
    cairo_surface_mark_dirty(reading.surface.get());
    return std::move(reading.surface);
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
