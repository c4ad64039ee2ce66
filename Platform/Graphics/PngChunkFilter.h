#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Walks a PNG's chunks before the decoder sees them, so that decoding a
// picture from the network costs what its pixels cost. libpng inflates the
// compressed text chunks of a file while it reads the header, each up to
// megabytes, however many there are, though no pixel depends on them. The
// walk reads each chunk's length and type and keeps what the pixels depend
// on: the critical chunks and the transparency (tRNS) before the picture's
// data. Every other ancillary chunk (texts, compressed or not, colour
// profiles, private chunks, anything ancillary after the data) is left out
// without being read. A file refused gives nothing to decode: one whose
// first chunk is not a valid header, whose chunks do not run whole up to
// IEND, or of more than kMostAncillaryChunks ancillary chunks. The
// picture's data is left to the decoder, which bounds it as it inflates it
// (see PngCodec).
namespace kit {

class PngChunkFilter {
public:
    // A picture from an image editor carries a handful.
    static constexpr std::size_t kMostAncillaryChunks = 64;

    struct Filtered {
        // The signature and the chunks kept, in their order; empty when the
        // file is refused.
        std::vector<std::uint8_t> bytes;
        std::size_t ancillaryLeftOut = 0;

        bool refused() const { return bytes.empty(); }
    };

    // `bytes` begins with the PNG signature.
    static Filtered filter(std::span<const std::uint8_t> bytes);
};

}
