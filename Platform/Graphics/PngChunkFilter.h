#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Walks a PNG's chunks before cairo's reader sees them, so that decoding a
// picture from the network costs what its pixels cost. libpng inflates the
// compressed text chunks of a file while it reads the header, each up to
// megabytes, however many there are, and after the last row it inflates
// whatever the picture's data stream still holds, gigabytes if the stream
// says so; cairo draws none of it. The walk reads each chunk's length and
// type and keeps what cairo's pixels depend on: the critical chunks and the
// transparency (tRNS). Every other ancillary chunk (texts, compressed or
// not, colour profiles, private chunks) is left out without being read.
//
// The picture's data (the one zlib stream of its IDAT chunks) is inflated
// by the walk itself, to count it, and only as far as the header (IHDR)
// says the rows need, kMostDataSlackBytes more at most: a stream that holds
// more is refused the moment it passes that, its rest never inflated. So
// what one picture costs to inflate stays within twice what its header
// declares. A file refused gives nothing to decode: one whose first chunk is
// not a valid header, whose chunks do not run whole up to IEND, of more than
// kMostAncillaryChunks ancillary chunks, or whose data does not inflate,
// whole, to what its header needs.
namespace kit {

class PngChunkFilter {
public:
    // A picture from an image editor carries a handful.
    static constexpr std::size_t kMostAncillaryChunks = 64;
    // Encoders write exactly the rows the header declares; a little more,
    // which libpng ignores, is let through.
    static constexpr std::size_t kMostDataSlackBytes = 1024;

    struct Filtered {
        // The signature and the chunks kept, in their order; empty when the
        // file is refused.
        std::vector<std::uint8_t> bytes;
        std::size_t ancillaryLeftOut = 0;
        // What the walk inflated of the picture's data, up to where it stopped.
        std::size_t inflatedBytes = 0;

        bool refused() const { return bytes.empty(); }
    };

    // `bytes` begins with the PNG signature.
    static Filtered filter(std::span<const std::uint8_t> bytes);
};

}
