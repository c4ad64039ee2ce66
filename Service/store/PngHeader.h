#pragma once

// A PNG's header chunk (IHDR), read from the picture's first bytes without
// anything after it: the size, the layout of the samples and the
// interlacing, each within what the format allows. The header alone tells
// how many bytes the picture's data inflates to (dataBytes): every row of
// every interlace pass is one filter byte followed by its samples, packed.
// A decoder needs exactly that much; a stream that inflates to more carries
// something besides the picture.

#include "store/DecodedPicture.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace service {

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colourType = 0;
    bool interlaced = false;

    // Nothing when `bytes` do not begin with the signature and a header
    // chunk whose fields the format allows (its checksum is not read).
    static std::optional<PngHeader> read(std::string_view bytes);

    PixelSize size() const;
    // What the picture's data inflates to, counted up to the largest 64-bit
    // number (a header may claim sides of two billion pixels).
    std::uint64_t dataBytes() const;
};

}
