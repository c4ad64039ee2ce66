#pragma once

// A PNG's header chunk (IHDR), read from the picture's first bytes without
// anything after it: the size, the layout of the samples and the
// interlacing, each within what the format allows.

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
};

}
