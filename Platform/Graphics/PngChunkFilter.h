#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Walks a PNG's chunks before cairo's reader sees them, so that decoding a
// picture from the network costs what its pixels cost. libpng inflates the
// compressed text chunks of a file while it reads the header, each up to
// megabytes, however many there are; cairo draws none of them. The walk
// reads each chunk's length and type and keeps what cairo's pixels depend
// on: the critical chunks and the transparency (tRNS). Every other ancillary
// chunk (texts, compressed or not, colour profiles, private chunks) is left
// out without being read, so nothing beside the picture's data is inflated.
// A file of more than kMostAncillaryChunks ancillary chunks, or whose chunks
// do not run whole up to IEND, gives nothing.
namespace kit {

class PngChunkFilter {
public:
    // A picture from an image editor carries a handful.
    static constexpr std::size_t kMostAncillaryChunks = 64;

    struct Filtered {
        // The signature and the chunks kept, in their order.
        std::vector<std::uint8_t> bytes;
        std::size_t ancillaryLeftOut = 0;
    };

    // `bytes` begins with the PNG signature.
    static std::optional<Filtered> filter(std::span<const std::uint8_t> bytes);
};

}
