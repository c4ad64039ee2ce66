#pragma once

// Every picture of an upload passes here before anything else sees it, in
// two steps. First its header is read and judged (admit): its format, told
// by its first bytes, its size and, for a JPEG, the number of its scans,
// against the bounds of the largest screen a phone or tablet has, the
// request's budget and the upload's own rule (a screenshot's shape, a
// photo's side), all before any pixel of it is decoded; an upload admits
// every picture of a request before it decodes any. Then it is decoded
// whole (PngCodec, JpegCodec) within the size and the scans its header
// admitted, and kept re-encoded in the same format (accept): what the
// service stores is bounded by the picture's pixels, never by what a sender
// appended or claimed, and carries none of the sender's metadata. A picture
// whose header cannot be read or that does not decode is a bad upload; one
// whose header claims more pixels than the bounds is too large.
//
// The work of decoding is bounded per request by a PictureBudget: the
// pictures of one request decode at most its pixels between them (a picture
// that would pass them is too large), and a progressive JPEG at most its
// scans (a picture of more is a bad upload).

#include "base/Refusal.h"
#include "store/DecodedPicture.h"
#include "store/ImageFormat.h"
#include "store/JpegCodec.h"
#include "store/UploadedImage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

namespace service {

struct PictureBudget {
    // The pixels of nine screenshots of the largest phone screen.
    static constexpr std::int64_t kDefaultPixels = 9LL * 1290 * 2796;

    std::int64_t pixelsLeft = kDefaultPixels;
    int mostScans = JpegCodec::kDefaultMostScans;
};

// What a picture's header tells before any of it is decoded.
struct PictureHeader {
    ImageFormat format = ImageFormat::Unknown;
    PixelSize size;
    // A JPEG's scans, counted from its markers; none for a PNG.
    int scans = 0;
};

// What an upload asks of each of its pictures beyond the bounds, told from
// the picture's header: the refusal, if any.
using PictureRule = std::function<std::optional<Refusal>(const PictureHeader&)>;

class PictureIntake {
public:
    // The longest side of a phone's screen (1290 × 2796) and the most pixels
    // of a tablet's (2048 × 2732).
    static constexpr PixelBounds kBounds { 2796, 2048LL * 2732 };

    // Judges the picture by its header; takes its pixels from `budget`.
    static std::variant<PictureHeader, Refusal> admit(std::string_view bytes, PictureBudget& budget, const PictureRule& rule = {});
    // Decodes the picture `admit` gave `header` for and encodes it again.
    static std::variant<UploadedImage, Refusal> accept(int index, std::string_view bytes, const PictureHeader& header);
};

}
