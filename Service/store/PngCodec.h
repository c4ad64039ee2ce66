#pragma once

// PNG pictures through libpng's simplified interface. Decoding reads the
// whole picture: a file whose data stops short or fails its checksums is
// unreadable, not half a picture. The size its header claims is checked
// against the bounds before anything else is read. Its chunks then pass
// PngChunkBudget: the decoder reads only those the pixels need, and a
// picture beyond the budget's caps (a data stream holding more than the
// header's rows among them) is unreadable. Pictures with transparency
// decode to RGBA, the others to RGB; encoding writes the samples as they
// are, so a picture encoded and decoded again has the same pixels.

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
