/*
 * Reads the header chunk that must follow the PNG signature directly, from the first 29 bytes
 * alone, and checks each field against what the format allows. Anything else, such as a short
 * input, a wrong signature, a length other than 13, another chunk type, a zero or oversized side,
 * or a depth the colour type does not permit, gives nothing.
 */
#include "store/PngHeader.h"

#include <cstddef>

namespace service {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// After the signature: the chunk's length (13), its type, then the width
// and height (4 bytes each, big-endian), the bit depth, the colour type and
// the compression, filter and interlace methods (a byte each).
constexpr std::uint32_t kHeaderDataBytes = 13;
constexpr std::string_view kHeaderType = "IHDR";
// The signature takes 8 bytes, so the length sits at 8, the type at 12 and the width at 16; read
// needs 16 + 13 = 29 bytes.
constexpr std::size_t kLengthOffset = 8;
constexpr std::size_t kTypeOffset = 12;
constexpr std::size_t kDataOffset = 16;
// Sides above this are refused, so size() can cast each side to int without it turning negative.
constexpr std::uint32_t kLargestSide = 0x7FFFFFFFu;

constexpr std::uint8_t kGrey = 0;
constexpr std::uint8_t kTrueColour = 2;
constexpr std::uint8_t kIndexed = 3;
constexpr std::uint8_t kGreyAlpha = 4;
constexpr std::uint8_t kTrueColourAlpha = 6;

std::uint32_t bigEndian32(std::string_view bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + index]);
    return value;
}

// For example, colour type 2 with depth 4 is refused, and any colour type not listed, such as 5,
// fails here.
bool depthFits(std::uint8_t colourType, std::uint8_t bitDepth)
{
    switch (colourType) {
    case kGrey:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case kIndexed:
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case kTrueColour:
    case kGreyAlpha:
    case kTrueColourAlpha:
        return bitDepth == 8 || bitDepth == 16;
    default:
        return false;
    }
}

}

std::optional<PngHeader> PngHeader::read(std::string_view bytes)
{
    // The size test comes first, so the reads below never pass the end of `bytes`.
    if (bytes.size() < kDataOffset + kHeaderDataBytes || !bytes.starts_with(kSignature)
        || bigEndian32(bytes, kLengthOffset) != kHeaderDataBytes || bytes.substr(kTypeOffset, kHeaderType.size()) != kHeaderType)
        return std::nullopt;
    PngHeader header;
    header.width = bigEndian32(bytes, kDataOffset);
    header.height = bigEndian32(bytes, kDataOffset + 4);
    header.bitDepth = static_cast<std::uint8_t>(bytes[kDataOffset + 8]);
    header.colourType = static_cast<std::uint8_t>(bytes[kDataOffset + 9]);
    const auto compression = static_cast<std::uint8_t>(bytes[kDataOffset + 10]);
    const auto filter = static_cast<std::uint8_t>(bytes[kDataOffset + 11]);
    const auto interlace = static_cast<std::uint8_t>(bytes[kDataOffset + 12]);
    // Compression and filter must both be 0, and interlace may be 0 or 1.
    if (header.width == 0 || header.height == 0 || header.width > kLargestSide || header.height > kLargestSide
        || !depthFits(header.colourType, header.bitDepth) || compression != 0 || filter != 0 || interlace > 1)
        return std::nullopt;
    header.interlaced = interlace == 1;
    return header;
}

PixelSize PngHeader::size() const
{
    return { static_cast<int>(width), static_cast<int>(height) };
}

}
