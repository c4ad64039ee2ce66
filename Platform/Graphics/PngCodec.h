#pragma once

#include "Graphics/SurfaceHandle.h"

#include <cstdint>
#include <span>
#include <vector>

// PNG through cairo's reader and writer, from and to memory. Decoding reads
// the declared size first and refuses an image of more than maxPixels
// pixels before anything is allocated; bytes that are not a whole PNG give
// nothing. Decoded surfaces are ARGB32.
namespace kit {

class PngCodec {
public:
    static bool hasSignature(std::span<const std::uint8_t> bytes);
    static SurfaceHandle decode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);
    static std::vector<std::uint8_t> encode(cairo_surface_t* surface);
};

}
