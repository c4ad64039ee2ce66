#pragma once

// A picture decoded to its pixels: rows of 8-bit RGB or RGBA samples, top
// row first, with no padding between rows. Decoders are given the bounds a
// picture must keep (PixelBounds), which they check against the picture's
// header before they allocate anything for its pixels.

#include <cstdint>
#include <vector>

namespace service {

struct PixelSize {
    int width = 0;
    int height = 0;
};

struct PixelBounds {
    int mostSidePixels = 0;
    std::int64_t mostPixels = 0;

    bool allow(PixelSize size) const
    {
        return size.width > 0 && size.height > 0 && size.width <= mostSidePixels && size.height <= mostSidePixels
            && static_cast<std::int64_t>(size.width) * size.height <= mostPixels;
    }
};

// Why a run of bytes gave no picture: it is not a whole, well-formed picture
// of its format, or its header claims more pixels than the bounds allow.
enum class PictureFault { Unreadable, TooLarge };

struct DecodedPicture {
    PixelSize size;
    // 3 (RGB) or 4 (RGBA).
    int channels = 3;
    std::vector<unsigned char> pixels;
};

}
