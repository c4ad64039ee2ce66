#pragma once

// The chunks of a PNG walked before libpng reads any of them, so that what
// the decoder does has a budget bounded by the picture. libpng inflates
// every compressed text chunk while it reads a picture's header, megabytes
// each and as many as the file holds, though the pixels depend on none of
// them. The walk reads each chunk's length and type only and hands the
// decoder the signature and the chunks the pixels need: the critical ones,
// and the transparency and the colour space (tRNS, gAMA, cHRM, sRGB, iCCP)
// where they belong, before the picture's data. Text chunks (tEXt, zTXt,
// iTXt), every other ancillary chunk and any ancillary chunk after the data
// are left out unread, so they are never inflated.
//
// A picture is refused (no decodable bytes) when its chunks do not follow
// one another whole from its header (IHDR) up to IEND, when it carries more
// than kMostAncillaryChunks ancillary chunks or more than one colour
// profile, or when its profile inflates to more than kMostProfileBytes: the
// walk inflates the profile itself, at most that far, and stops the moment
// it passes, the rest never inflated; libpng then inflates it again. The
// picture's data is left to the decoder, which bounds it as it inflates it
// (see PngCodec).

#include <cstddef>
#include <string>
#include <string_view>

namespace service {

struct PngChunkScan {
    // The signature and the chunks the decoder is to read, as they came;
    // empty when the picture is refused.
    std::string decodable;
    // The ancillary chunks left out.
    std::size_t leftOut = 0;
    // The bytes the scan inflated of the colour profile, up to where it
    // stopped.
    std::size_t inflatedBytes = 0;

    bool refused() const { return decodable.empty(); }
};

class PngChunkBudget {
public:
    // Image editors write a handful: a few texts, the resolution, a time.
    static constexpr std::size_t kMostAncillaryChunks = 64;
    // The largest display and printer profiles stay well under this.
    static constexpr std::size_t kMostProfileBytes = 1024 * 1024;

    // `bytes` begins with the PNG signature.
    static PngChunkScan scan(std::string_view bytes);
};

}
