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
//
// The work of decoding is bounded per request by a PictureBudget: the
// pictures of one request decode at most its pixels between them (a picture
// that would pass them is too large), and a progressive JPEG at most its
// scans (a picture of more is a bad upload).

#include "base/Refusal.h"
#include "store/DecodedPicture.h"
#include "store/JpegCodec.h"
#include "store/UploadedImage.h"

#include <cstdint>
#include <string_view>
#include <variant>

namespace service {

struct PictureBudget {
    // The pixels of nine screenshots of the largest phone screen.
    static constexpr std::int64_t kDefaultPixels = 9LL * 1290 * 2796;

    std::int64_t pixelsLeft = kDefaultPixels;
    int mostScans = JpegCodec::kDefaultMostScans;
};

class PictureIntake {
public:
    // The longest side of a phone's screen (1290 × 2796) and the most pixels
    // of a tablet's (2048 × 2732).
    static constexpr PixelBounds kBounds { 2796, 2048LL * 2732 };

    // Takes the picture's pixels from `budget`.
    static std::variant<UploadedImage, Refusal> accept(int index, std::string_view bytes, PictureBudget& budget);
};

}
