/*
 * Decodes and encodes JPEG in memory for kit's cairo surfaces through libjpeg-turbo. decode checks
 * the signature and counts scans with scansUpTo. decodeToSurface then reads the header, refuses
 * empty or oversized pictures, writes scanlines straight into an ARGB32 surface and converts CMYK
 * rows in place; the surface is then turned upright by its EXIF orientation. encode clamps the
 * quality and hands the rows to encodeSurface as BGRX. Both codec calls install ErrorManager,
 * whose error_exit longjmps back to a setjmp in the same function, where the libjpeg object and
 * any surface made so far are destroyed before failure is returned.
 */
#include "Graphics/JpegCodec.h"

#include "Graphics/ExifOrientationReader.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg-turbo writes BGRA in memory order, which is cairo's ARGB32 on a
// little-endian machine.
static_assert(std::endian::native == std::endian::little, "JpegCodec assumes a little-endian machine");

namespace kit {

namespace {

constexpr int kMaxQuality = 100;
constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStuffedZero = 0x00;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kFirstRestart = 0xD0;
constexpr std::uint8_t kLastRestart = 0xD7;
constexpr std::uint8_t kTemporary = 0x01;
constexpr std::size_t kStartOfImageSize = 2;

// libjpeg reports fatal errors through error_exit, which must not return; we
// jump back to the codec call. Only C objects live between setjmp and the
// jump, so nothing is skipped that needs destruction.
struct ErrorManager {
    // Must be the first member: libjpeg keeps a pointer to it, and onFatalError and onMessage cast
    // that pointer back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool dataEndedEarly;
};

void onFatalError(j_common_ptr info)
{
    // Lands in the setjmp branch of decodeToSurface or encodeSurface, which does the cleanup.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings are not printed; a premature end of the data marks the image as
// incomplete, which we treat as a failure.
void onMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    // A negative level is a warning in libjpeg; the end-of-data warning is the one raised when the
    // source runs out before the picture is complete.
    if (level < 0 && errors->base.msg_code == JWRN_JPEG_EOF) {
        errors->dataEndedEarly = true;
    }
}

bool hasNoSegment(std::uint8_t marker)
{
    // These markers stand alone with no length field after them, so the walk must not read a
    // length after them.
    return marker == kTemporary || (marker >= kFirstRestart && marker <= kLastRestart);
}

// The scans of the picture, counted as libjpeg meets them: from marker to
// marker up to the end of the picture, passing over segments by their
// lengths, and over coded data, stuffed zeros and stray bytes to the next
// 0xFF that starts a marker. Stops early once past `most`.
int scansUpTo(std::span<const std::uint8_t> bytes, int most)
{
    int scans = 0;
    // The walk starts after the two-byte start-of-image marker that hasSignature checked.
    std::size_t position = kStartOfImageSize;
    // With most 64, the 65th start-of-scan makes scans 65 and ends the loop, and decode sees 65 >
    // kMostScans and refuses.
    while (scans <= most) {
        // The search starts at min(position, size) because a segment length can carry position
        // past the end; the search then finds nothing and the loop breaks.
        const auto prefix = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(position, bytes.size())),
                                      bytes.end(), kMarkerPrefix);
        // Runs of 0xFF are fill bytes; the marker is the first byte after them that is not 0xFF.
        auto next = std::find_if(prefix, bytes.end(), [](std::uint8_t byte) { return byte != kMarkerPrefix; });
        if (next == bytes.end()) {
            break;
        }
        const std::uint8_t marker = *next;
        position = static_cast<std::size_t>(next - bytes.begin()) + 1;
        if (marker == kEndOfImage) {
            break;
        }
        // 0xFF 0x00 is a stuffed byte inside coded data and standalone markers have no length, so
        // both only move on; a marker with fewer than two bytes left cannot carry a length either.
        if (marker == kStuffedZero || hasNoSegment(marker) || bytes.size() - position < 2) {
            continue;
        }
        if (marker == kStartOfScan) {
            ++scans;
        }
        // The big-endian length counts its own two bytes, so 0x00 0x10 moves past the two length
        // bytes and the 14 after them; for a start-of-scan that is only its header, and the coded
        // data after it is passed over by the next search for 0xFF.
        position += (std::size_t{bytes[position]} << 8) | bytes[position + 1];
    }
    return scans;
}

void installErrorManager(ErrorManager& errors)
{
    jpeg_std_error(&errors.base);
    errors.base.error_exit = onFatalError;
    errors.base.emit_message = onMessage;
    errors.dataEndedEarly = false;
}

// Multiplies paper by key and scales back to 0–255: plain ink 0 and black 0 give 255, white;
// inverted values 128 and 255 give 128 * 255 / 255 = 128.
std::uint8_t cmykChannel(int ink, int black, bool inverted)
{
    // Adobe writes CMYK inverted (0 is full ink).
    const int paper = inverted ? ink : 255 - ink;
    const int key = inverted ? black : 255 - black;
    return static_cast<std::uint8_t>(paper * key / 255);
}

void convertCmykRow(std::uint8_t* row, int width, bool inverted)
{
    for (int x = 0; x < width; ++x) {
        std::uint8_t* pixel = row + x * kBytesPerPixel;
        // Rewrites each four-byte CMYK pixel in place in BGRA memory order: blue from yellow,
        // green from magenta, red from cyan, and alpha 0xFF, so the row ends opaque.
        const int c = pixel[0], m = pixel[1], y = pixel[2], k = pixel[3];
        pixel[0] = cmykChannel(y, k, inverted);
        pixel[1] = cmykChannel(m, k, inverted);
        pixel[2] = cmykChannel(c, k, inverted);
        pixel[3] = 0xFF;
    }
}

cairo_surface_t* decodeToSurface(std::span<const std::uint8_t> bytes, std::int64_t maxPixels)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    // volatile so the value assigned after setjmp is still read correctly in the branch a longjmp
    // returns to.
    cairo_surface_t* volatile surface = nullptr;
    info.err = &errors.base;
    installErrorManager(errors);
    // Every libjpeg failure below, and a failed surface creation, comes back here.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface) {
            cairo_surface_destroy(surface);
        }
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Width and height are multiplied in 64 bits; the check runs on the header alone, before
    // jpeg_start_decompress and before any surface is allocated.
    const std::int64_t pixels = std::int64_t{info.image_width} * info.image_height;
    if (pixels == 0 || pixels > maxPixels) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // CMYK and YCCK pictures are asked for as CMYK and converted row by row by convertCmykRow;
    // every other picture is written directly as BGRA with alpha 0xFF.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&info);

    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(info.output_width),
                                         static_cast<int>(info.output_height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Goes to the cleanup branch, which destroys the failed surface.
        std::longjmp(errors.jump, 1);
    }
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.output_scanline < info.output_height) {
        // Each scanline is written straight into its own row of the surface, stride bytes apart.
        JSAMPROW row = data + static_cast<std::ptrdiff_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk) {
            convertCmykRow(row, static_cast<int>(info.output_width), info.saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // A stream cut short still finishes without a fatal error, so only the warning flag tells that
    // it was incomplete.
    if (errors.dataEndedEarly) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // The pixels were written without cairo's knowledge, so cairo must be told before they are
    // drawn.
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool encodeSurface(cairo_surface_t* surface, int quality, unsigned char** output, unsigned long* outputSize)
{
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = &errors.base;
    installErrorManager(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // jpeg_mem_dest allocates and grows the buffer itself; encode frees it whether or not encoding
    // succeeded.
    jpeg_mem_dest(&info, output, outputSize);
    info.image_width = static_cast<JDIMENSION>(cairo_image_surface_get_width(surface));
    info.image_height = static_cast<JDIMENSION>(cairo_image_surface_get_height(surface));
    // Cairo's 32-bit formats hold four bytes per pixel, read here as blue, green, red and an
    // ignored byte.
    info.input_components = kBytesPerPixel;
    // Colours are premultiplied, so ignoring alpha composites over black.
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = data + static_cast<std::ptrdiff_t>(info.next_scanline) * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}

bool JpegCodec::hasSignature(std::span<const std::uint8_t> bytes)
{
    // The start-of-image marker 0xFF 0xD8, followed by the 0xFF that begins the next marker.
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

SurfaceHandle JpegCodec::decode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels)
{
    // The scans are counted from the raw bytes before libjpeg sees them, so a picture with too
    // many scans costs only one pass over its bytes.
    if (!hasSignature(bytes) || scansUpTo(bytes, kMostScans) > kMostScans) {
        return nullptr;
    }
    cairo_surface_t* surface = decodeToSurface(bytes, maxPixels);
    if (!surface) {
        return nullptr;
    }
    // The orientation is read from the original bytes, since the decoded surface carries no EXIF.
    return ExifOrientationReader::upright(adoptSurface(surface), ExifOrientationReader::read(bytes));
}

std::vector<std::uint8_t> JpegCodec::encode(cairo_surface_t* surface, double quality)
{
    const auto format = cairo_image_surface_get_format(surface);
    // Only these formats have the four-bytes-per-pixel layout that encodeSurface reads as BGRX.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        return {};
    }
    if (cairo_image_surface_get_width(surface) == 0 || cairo_image_surface_get_height(surface) == 0) {
        return {};
    }
    // NaN becomes 0; 0.75 maps to libjpeg quality 75, and 1.5 is clamped to 1, which gives quality
    // 100.
    const double clamped = std::isnan(quality) ? 0 : std::clamp(quality, 0.0, 1.0);
    const int libjpegQuality = static_cast<int>(std::lround(clamped * kMaxQuality));
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    std::vector<std::uint8_t> bytes;
    if (encodeSurface(surface, libjpegQuality, &output, &outputSize)) {
        bytes.assign(output, output + outputSize);
    }
    // Runs on failure too; output stays null if nothing was allocated, and freeing null does
    // nothing.
    std::free(output);
    return bytes;
}

}
