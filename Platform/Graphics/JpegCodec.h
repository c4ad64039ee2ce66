#pragma once

#include "Graphics/SurfaceHandle.h"

#include <cstdint>
#include <span>
#include <vector>

// JPEG through libjpeg-turbo, from and to memory. Decoding reads the header
// first and refuses an image of more than maxPixels pixels before anything
// is allocated; grey, RGB and CMYK pictures decode to an opaque ARGB32
// surface; bytes that are not a whole JPEG (a damaged file, a download cut
// short) give nothing. A progressive picture is decoded scan by scan, each
// scan walking the whole picture again, so one of more than kMostScans
// scans (made of many tiny ones to cost far more than its bytes) gives
// nothing either: its scans are counted from its markers, the way libjpeg
// finds them, before libjpeg reads it. A picture whose EXIF block names an
// orientation is turned upright (ExifOrientationReader). Encoding drops
// alpha (transparent pixels become black) and takes a quality from 0
// (smallest) to 1 (best).
namespace kit {

class JpegCodec {
public:
    // Encoders write about ten scans for a progressive picture.
    static constexpr int kMostScans = 64;

    static bool hasSignature(std::span<const std::uint8_t> bytes);
    static SurfaceHandle decode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);
    static std::vector<std::uint8_t> encode(cairo_surface_t* surface, double quality);
};

}
