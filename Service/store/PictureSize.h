#pragma once

// The size in pixels of a stored picture, read from its own bytes: a PNG's
// header chunk or a JPEG's frame header. Replies that carry a picture's
// size take it from here rather than from what a client once claimed, so
// the size always fits the bytes that are served.

#include "store/DecodedPicture.h"

#include <optional>
#include <string_view>

namespace service {

class PictureSize {
public:
    // Nothing for bytes that are neither a PNG nor a JPEG with a frame header.
    static std::optional<PixelSize> of(std::string_view bytes);
    // The size, or 0 by 0 when the bytes do not tell it.
    static PixelSize orZero(std::string_view bytes);
};

}
