#pragma once

#include "Graphics/SurfaceHandle.h"

#include <cstdint>
#include <span>
#include <vector>

// PNG through cairo's reader and writer, from and to memory. Decoding reads
// the declared size first and refuses an image of more than maxPixels
// pixels before anything is allocated; bytes that are not a whole PNG give
// nothing. The chunks pass PngChunkFilter first: cairo reads only those its
// pixels depend on, and a file beyond the filter's caps (a data stream that
// holds more than the header's rows among them) gives nothing.
// Decoded surfaces are ARGB32.
namespace kit {

class PngCodec {
public:
    static bool hasSignature(std::span<const std::uint8_t> bytes);
    static SurfaceHandle decode(std::span<const std::uint8_t> bytes, std::int64_t maxPixels);
    static std::vector<std::uint8_t> encode(cairo_surface_t* surface);
};

}
