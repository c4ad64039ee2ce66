#include "store/PngHeader.h"

#include <array>
#include <limits>

namespace service {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// After the signature: the chunk's length (13), its type, then the width
// and height (4 bytes each, big-endian), the bit depth, the colour type and
// the compression, filter and interlace methods (a byte each).
constexpr std::uint32_t kHeaderDataBytes = 13;
constexpr std::string_view kHeaderType = "IHDR";
constexpr std::size_t kLengthOffset = 8;
constexpr std::size_t kTypeOffset = 12;
constexpr std::size_t kDataOffset = 16;
constexpr std::uint32_t kLargestSide = 0x7FFFFFFFu;

constexpr std::uint8_t kGrey = 0;
constexpr std::uint8_t kTrueColour = 2;
constexpr std::uint8_t kIndexed = 3;
constexpr std::uint8_t kGreyAlpha = 4;
constexpr std::uint8_t kTrueColourAlpha = 6;

constexpr std::uint64_t kMostCounted = std::numeric_limits<std::uint64_t>::max();

// The seven passes of Adam7 interlacing: where each starts and how far it
// steps, across and down.
struct Pass {
    std::uint32_t x;
    std::uint32_t y;
    std::uint32_t stepX;
    std::uint32_t stepY;
};
constexpr std::array<Pass, 7> kAdam7 { { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 }, { 0, 2, 2, 4 },
    { 1, 0, 2, 2 }, { 0, 1, 1, 2 } } };

std::uint32_t bigEndian32(std::string_view bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < 4; ++index)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + index]);
    return value;
}

int channelsOf(std::uint8_t colourType)
{
    switch (colourType) {
    case kGrey:
    case kIndexed:
        return 1;
    case kGreyAlpha:
        return 2;
    case kTrueColour:
        return 3;
    case kTrueColourAlpha:
        return 4;
    default:
        return 0;
    }
}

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

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b)
{
    return a > kMostCounted - b ? kMostCounted : a + b;
}

std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b)
{
    return b != 0 && a > kMostCounted / b ? kMostCounted : a * b;
}

// The rows of one picture (or pass) `width` by `height`: a filter byte
// each, then its samples packed to whole bytes. An empty pass has no rows.
std::uint64_t rowsBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel)
{
    if (width == 0 || height == 0)
        return 0;
    const auto sampleBytes = (width * bitsPerPixel + 7) / 8;
    return saturatingProduct(height, sampleBytes + 1);
}

}

std::optional<PngHeader> PngHeader::read(std::string_view bytes)
{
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

std::uint64_t PngHeader::dataBytes() const
{
    const std::uint64_t bitsPerPixel = static_cast<std::uint64_t>(channelsOf(colourType)) * bitDepth;
    if (!interlaced)
        return rowsBytes(width, height, bitsPerPixel);
    std::uint64_t total = 0;
    for (const auto& pass : kAdam7) {
        const std::uint64_t passWidth = width > pass.x ? (width - pass.x + pass.stepX - 1) / pass.stepX : 0;
        const std::uint64_t passHeight = height > pass.y ? (height - pass.y + pass.stepY - 1) / pass.stepY : 0;
        total = saturatingSum(total, rowsBytes(passWidth, passHeight, bitsPerPixel));
    }
    return total;
}

}
