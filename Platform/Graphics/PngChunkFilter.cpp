#include "Graphics/PngChunkFilter.h"

#include <algorithm>
#include <array>

namespace kit {

namespace {

constexpr std::size_t kSignatureSize = 8;
// Each chunk: length (4, big-endian), type (4), data, CRC (4).
constexpr std::size_t kChunkFraming = 12;
constexpr std::size_t kTypeOffset = 4;
constexpr std::size_t kDataOffset = 8;
constexpr std::uint32_t kLargestChunk = 0x7FFFFFFF;
constexpr std::array<std::uint8_t, 4> kHeaderType = {'I', 'H', 'D', 'R'};
constexpr std::array<std::uint8_t, 4> kDataType = {'I', 'D', 'A', 'T'};
constexpr std::array<std::uint8_t, 4> kEndType = {'I', 'E', 'N', 'D'};
constexpr std::array<std::uint8_t, 4> kTransparencyType = {'t', 'R', 'N', 'S'};
constexpr std::uint32_t kHeaderDataSize = 13;
constexpr std::uint32_t kLargestSide = 0x7FFFFFFF;

std::uint32_t readBigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

bool typeIs(std::span<const std::uint8_t> type, const std::array<std::uint8_t, 4>& expected)
{
    return std::equal(expected.begin(), expected.end(), type.begin());
}

// Lower case first letter: a chunk a reader may skip.
bool isAncillary(std::span<const std::uint8_t> type)
{
    return (type[0] & 0x20) != 0;
}

// Samples per pixel of a colour type at a bit depth, 0 for a pair the
// format does not allow.
int channelsOf(std::uint8_t colourType, std::uint8_t bitDepth)
{
    const bool anyDepth = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    const bool wholeBytes = bitDepth == 8 || bitDepth == 16;
    switch (colourType) {
    case 0: // grey
        return anyDepth ? 1 : 0;
    case 3: // palette
        return anyDepth && bitDepth != 16 ? 1 : 0;
    case 4: // grey and alpha
        return wholeBytes ? 2 : 0;
    case 2: // RGB
        return wholeBytes ? 3 : 0;
    case 6: // RGBA
        return wholeBytes ? 4 : 0;
    default:
        return 0;
    }
}

// Whether the header's data (width and height, 4 bytes each, then bit
// depth, colour type and the compression, filter and interlace methods, a
// byte each) holds what the format allows.
bool isValidHeader(std::span<const std::uint8_t> header)
{
    const std::uint32_t width = readBigEndian32(header, 0);
    const std::uint32_t height = readBigEndian32(header, 4);
    const bool known = header[10] == 0 && header[11] == 0 && header[12] <= 1;
    return width != 0 && height != 0 && width <= kLargestSide && height <= kLargestSide &&
           channelsOf(header[9], header[8]) != 0 && known;
}

// Fills `filtered`; false as soon as the file is refused.
bool walk(std::span<const std::uint8_t> bytes, PngChunkFilter::Filtered& filtered)
{
    if (bytes.size() < kSignatureSize) {
        return false;
    }
    filtered.bytes.assign(bytes.begin(), bytes.begin() + kSignatureSize);
    bool dataBegun = false;
    std::size_t ancillarySeen = 0;
    std::size_t offset = kSignatureSize;
    while (bytes.size() - offset >= kChunkFraming) {
        const std::uint32_t length = readBigEndian32(bytes, offset);
        if (length > kLargestChunk || bytes.size() - offset - kChunkFraming < length) {
            return false;
        }
        const auto chunk = bytes.subspan(offset, kChunkFraming + length);
        const auto type = chunk.subspan(kTypeOffset, 4);
        const auto payload = chunk.subspan(kDataOffset, length);
        const bool first = offset == kSignatureSize;
        offset += chunk.size();
        if (first && !(typeIs(type, kHeaderType) && length == kHeaderDataSize && isValidHeader(payload))) {
            return false;
        }
        if (isAncillary(type)) {
            if (++ancillarySeen > PngChunkFilter::kMostAncillaryChunks) {
                return false;
            }
            // libpng reads an ancillary chunk after the data as out of
            // place and drops it.
            if (!typeIs(type, kTransparencyType) || dataBegun) {
                ++filtered.ancillaryLeftOut;
                continue;
            }
        }
        dataBegun = dataBegun || typeIs(type, kDataType);
        filtered.bytes.insert(filtered.bytes.end(), chunk.begin(), chunk.end());
        if (typeIs(type, kEndType)) {
            return true;
        }
    }
    return false;
}

}

PngChunkFilter::Filtered PngChunkFilter::filter(std::span<const std::uint8_t> bytes)
{
    Filtered filtered;
    if (!walk(bytes, filtered)) {
        filtered.bytes.clear();
    }
    return filtered;
}

}
