#pragma once

// PNG pictures through libpng. Decoding reads the whole picture: a file
// whose data stops short or fails its checksums is unreadable, not half a
// picture. The size its header claims is checked against the bounds before
// anything else is read. Its chunks then pass PngChunkBudget, so the
// decoder reads only those the pixels need; and the picture's data is
// inflated once, as it is decoded, a row at a time: a stream that holds
// anything past its rows (one byte, or gigabytes of zeros) is unreadable as
// soon as the first of it comes out, at most a row's worth, its rest never
// inflated. Every layout decodes to 8-bit samples in the sRGB encoding,
// RGBA for pictures with alpha or transparency and RGB for the others;
// encoding writes the samples as they are, so a picture encoded and decoded
// again has the same pixels.

#include "store/DecodedPicture.h"

#include <string>
#include <string_view>
#include <variant>

namespace service {

class PngCodec {
public:
    static std::variant<DecodedPicture, PictureFault> decode(std::string_view bytes, const PixelBounds& bounds);
    // Throws std::runtime_error when libpng cannot write the picture.
    static std::string encode(const DecodedPicture& picture);
};

}
