#include "Graphics/PngChunkFilter.h"

#include <algorithm>
#include <array>

namespace kit {

namespace {

constexpr std::size_t kSignatureSize = 8;
// Each chunk: length (4, big-endian), type (4), data, CRC (4).
constexpr std::size_t kChunkFraming = 12;
constexpr std::size_t kTypeOffset = 4;
constexpr std::uint32_t kLargestChunk = 0x7FFFFFFF;
constexpr std::array<std::uint8_t, 4> kEndType = {'I', 'E', 'N', 'D'};
constexpr std::array<std::uint8_t, 4> kTransparencyType = {'t', 'R', 'N', 'S'};

std::uint32_t lengthAt(std::span<const std::uint8_t> bytes, std::size_t offset)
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

}

std::optional<PngChunkFilter::Filtered> PngChunkFilter::filter(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kSignatureSize) {
        return std::nullopt;
    }
    Filtered filtered;
    filtered.bytes.assign(bytes.begin(), bytes.begin() + kSignatureSize);
    std::size_t ancillarySeen = 0;
    std::size_t offset = kSignatureSize;
    while (bytes.size() - offset >= kChunkFraming) {
        const std::uint32_t length = lengthAt(bytes, offset);
        if (length > kLargestChunk || bytes.size() - offset - kChunkFraming < length) {
            return std::nullopt;
        }
        const auto chunk = bytes.subspan(offset, kChunkFraming + length);
        const auto type = chunk.subspan(kTypeOffset, 4);
        offset += chunk.size();
        if (isAncillary(type)) {
            if (++ancillarySeen > kMostAncillaryChunks) {
                return std::nullopt;
            }
            if (!typeIs(type, kTransparencyType)) {
                ++filtered.ancillaryLeftOut;
                continue;
            }
        }
        filtered.bytes.insert(filtered.bytes.end(), chunk.begin(), chunk.end());
        if (typeIs(type, kEndType)) {
            return filtered;
        }
    }
    return std::nullopt;
}

}
