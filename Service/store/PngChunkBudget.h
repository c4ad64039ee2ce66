#pragma once

// The chunks of a PNG walked before libpng reads any of them, so that what
// the decoder does beside the pixels has a budget. libpng inflates every
// compressed text chunk while it reads a picture's header, megabytes each
// and as many as the file holds; the pixels never depend on them. The walk
// reads each chunk's length and type only and hands the decoder the
// signature and the chunks the pixels need: the critical ones, the
// transparency and the colour space (tRNS, gAMA, cHRM, sRGB, iCCP). Text
// chunks (tEXt, zTXt, iTXt) and every other ancillary chunk are left out
// unread, so they are never inflated.
//
// A picture is refused (no decodable bytes) when its chunks do not follow
// one another whole up to IEND, when it carries more than
// kMostAncillaryChunks ancillary chunks or more than one colour profile, or
// when its profile inflates to more than kMostProfileBytes: the scan inflates
// the profile itself, at most that much, and libpng inflates it again, so
// the ancillary data inflated for one picture stays within twice that.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace service {

struct PngChunkScan {
    // The signature and the chunks the decoder is to read, as they came.
    std::string decodable;
    // The ancillary chunks left out.
    std::size_t leftOut = 0;
    // The bytes the scan inflated (a colour profile's).
    std::size_t inflatedBytes = 0;
};

class PngChunkBudget {
public:
    // Image editors write a handful: a few texts, the resolution, a time.
    static constexpr std::size_t kMostAncillaryChunks = 64;
    // The largest display and printer profiles stay well under this.
    static constexpr std::size_t kMostProfileBytes = 1024 * 1024;

    // Nothing when the picture is refused; `bytes` begins with the PNG
    // signature.
    static std::optional<PngChunkScan> scan(std::string_view bytes);
};

}
