#pragma once

// Every picture of an upload passes here before anything else sees it. Its
// format is told by its first bytes; it is then decoded whole (PngCodec,
// JpegCodec) within the bounds of the largest screen a phone or tablet has,
// and kept re-encoded in the same format: what the service stores is bounded
// by the picture's pixels, never by what a sender appended or claimed, and
// carries none of the sender's metadata. A picture that does not decode is a
// bad upload; one whose header claims more pixels than the bounds is too
// large. The rules of each upload (screen sizes for screenshots, a smaller
// side for photos) then read the pixel size it keeps.

#include "http/ErrorCode.h"
#include "http/Request.h"
#include "store/DecodedPicture.h"

#include <string_view>
#include <variant>

namespace service {

class PictureIntake {
public:
    // The longest side of a phone's screen (1290 × 2796) and the most pixels
    // of a tablet's (2048 × 2732).
    static constexpr PixelBounds kBounds { 2796, 2048LL * 2732 };

    static std::variant<UploadedImage, ErrorCode> accept(int index, std::string_view bytes);
};

}
