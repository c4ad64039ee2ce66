#pragma once

// The chunks of a PNG walked before libpng reads any of them, so that what
// the decoder does has a budget bounded by the picture. libpng inflates
// every compressed text chunk while it reads a picture's header, megabytes
// each and as many as the file holds, and after the last row it inflates
// whatever the picture's data stream still holds, gigabytes if the stream
// says so; the pixels depend on neither. The walk reads each chunk's length
// and type only and hands the decoder the signature and the chunks the
// pixels need: the critical ones, the transparency and the colour space
// (tRNS, gAMA, cHRM, sRGB, iCCP). Text chunks (tEXt, zTXt, iTXt) and every
// other ancillary chunk are left out unread, so they are never inflated.
//
// A picture is refused (no decodable bytes) when its chunks do not follow
// one another whole from its header (IHDR) up to IEND, when it carries more
// than kMostAncillaryChunks ancillary chunks or more than one colour
// profile, when its profile inflates to more than kMostProfileBytes, or when
// its data (the one zlib stream of its IDAT chunks) does not inflate to
// what its header needs (PngHeader::dataBytes) with at most
// kMostDataSlackBytes more. The scan inflates the profile and the data
// itself, each at most that far, and stops the moment one passes its
// bound, the rest never inflated; libpng then inflates them again. So the
// bytes inflated for one picture stay within twice what its header needs,
// and twice the profile's budget.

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
    // The bytes the scan inflated (the colour profile's and the picture
    // data's), up to where it stopped.
    std::size_t inflatedBytes = 0;

    bool refused() const { return decodable.empty(); }
};

class PngChunkBudget {
public:
    // Image editors write a handful: a few texts, the resolution, a time.
    static constexpr std::size_t kMostAncillaryChunks = 64;
    // The largest display and printer profiles stay well under this.
    static constexpr std::size_t kMostProfileBytes = 1024 * 1024;
    // Encoders write exactly the rows the header declares; a little more,
    // which libpng ignores, is let through.
    static constexpr std::size_t kMostDataSlackBytes = 1024;

    // `bytes` begins with the PNG signature.
    static PngChunkScan scan(std::string_view bytes);
};

}
