#pragma once

#include "Graphics/SurfaceHandle.h"

#include <cstdint>
#include <span>
#include <vector>

// PNG from and to memory: decoding through libpng, to the pixels cairo's
// own reader gives, and encoding through cairo's writer. Decoding reads the
// declared size first and refuses an image of more than maxPixels pixels
// before anything is allocated; bytes that are not a whole PNG give
// nothing. The chunks pass PngChunkFilter first, so the decoder reads only
// those the pixels depend on; and the picture's data is inflated once, as
// it is decoded, a row at a time: a stream that holds anything past its
// rows (one byte, or gigabytes of zeros) gives nothing as soon as the first
// of it comes out, at most a row's worth, its rest never inflated.
// Decoded surfaces are ARGB32.
namespace kit {

class PngCodec {
public:
    static bool hasSignature(std::span<const std::uint8_t> bytes);
    static SurfaceHandle decode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);
    static std::vector<std::uint8_t> encode(cairo_surface_t* surface);
};

}
