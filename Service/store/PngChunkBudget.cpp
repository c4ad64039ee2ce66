#include "store/PngChunkBudget.h"

#include "store/BoundedInflate.h"
#include "store/PngHeader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace service {

namespace {

constexpr std::size_t kSignatureBytes = 8;
// A chunk: its data's length (4 bytes, big-endian), its type (4), its data,
// its checksum (4).
constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kTypeBytes = 4;
constexpr std::size_t kChecksumBytes = 4;
constexpr std::uint32_t kMostChunkLength = 0x7FFFFFFFu;
// The fifth bit of the type's first letter: a lower-case letter marks a
// chunk a decoder may do without.
constexpr unsigned char kAncillaryBit = 0x20;
constexpr std::string_view kEndType = "IEND";
constexpr std::string_view kDataType = "IDAT";
constexpr std::string_view kProfileType = "iCCP";
constexpr std::array<std::string_view, 5> kPixelAncillaryTypes { "tRNS", "gAMA", "cHRM", "sRGB", "iCCP" };

struct Chunk {
    std::string_view type;
    std::string_view data;
    // The whole chunk, length to checksum.
    std::string_view bytes;
};

std::uint32_t bigEndian32(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < kLengthBytes; ++index)
        value = (value << 8) | static_cast<unsigned char>(bytes[index]);
    return value;
}

// The chunk at `offset`, when the bytes hold it whole.
std::optional<Chunk> chunkAt(std::string_view bytes, std::size_t offset)
{
    const auto left = bytes.size() - offset;
    if (left < kLengthBytes + kTypeBytes + kChecksumBytes)
        return std::nullopt;
    const auto length = bigEndian32(bytes.substr(offset));
    if (length > kMostChunkLength || left - kLengthBytes - kTypeBytes - kChecksumBytes < length)
        return std::nullopt;
    return Chunk { bytes.substr(offset + kLengthBytes, kTypeBytes),
        bytes.substr(offset + kLengthBytes + kTypeBytes, length),
        bytes.substr(offset, kLengthBytes + kTypeBytes + length + kChecksumBytes) };
}

bool isAncillary(const Chunk& chunk)
{
    return (static_cast<unsigned char>(chunk.type[0]) & kAncillaryBit) != 0;
}

bool pixelsNeed(const Chunk& chunk)
{
    if (!isAncillary(chunk))
        return true;
    for (const auto type : kPixelAncillaryTypes) {
        if (chunk.type == type)
            return true;
    }
    return false;
}

// Whether the profile inflates within its budget. A profile is its name, a
// zero byte, a compression method byte and the compressed stream; libpng
// passes over a profile it cannot read, so only its size is judged here.
bool profileFits(std::string_view data, PngChunkScan& scan)
{
    const auto nameEnd = data.find('\0');
    if (nameEnd == std::string_view::npos || nameEnd + 2 > data.size())
        return true;
    const std::array stream { data.substr(nameEnd + 2) };
    const auto measured = BoundedInflate::measure(stream, PngChunkBudget::kMostProfileBytes);
    scan.inflatedBytes += measured.bytes;
    return measured.end != InflatedStream::End::BeyondBound;
}

// Whether the picture's data inflates, whole, to what its header needs and
// at most the slack more.
bool dataFits(const PngHeader& header, std::span<const std::string_view> data, PngChunkScan& scan)
{
    constexpr std::uint64_t kLargestBound = std::numeric_limits<std::size_t>::max() - 1 - PngChunkBudget::kMostDataSlackBytes;
    const auto needed = header.dataBytes();
    const auto most = static_cast<std::size_t>(std::min(needed, kLargestBound)) + PngChunkBudget::kMostDataSlackBytes;
    const auto measured = BoundedInflate::measure(data, most);
    scan.inflatedBytes += measured.bytes;
    return measured.end == InflatedStream::End::Whole && measured.bytes >= needed;
}

// Fills `scan` chunk by chunk; false as soon as the picture is refused.
bool walk(std::string_view bytes, PngChunkScan& scan)
{
    const auto header = PngHeader::read(bytes);
    if (!header)
        return false;
    scan.decodable.assign(bytes.substr(0, kSignatureBytes));
    std::vector<std::string_view> data;
    std::size_t ancillary = 0;
    std::size_t profiles = 0;
    for (auto offset = kSignatureBytes;;) {
        const auto chunk = chunkAt(bytes, offset);
        if (!chunk)
            return false;
        offset += chunk->bytes.size();
        if (isAncillary(*chunk) && ++ancillary > PngChunkBudget::kMostAncillaryChunks)
            return false;
        if (!pixelsNeed(*chunk)) {
            ++scan.leftOut;
            continue;
        }
        if (chunk->type == kProfileType && (++profiles > 1 || !profileFits(chunk->data, scan)))
            return false;
        if (chunk->type == kDataType)
            data.push_back(chunk->data);
        scan.decodable.append(chunk->bytes);
        if (chunk->type == kEndType)
            return dataFits(*header, data, scan);
    }
}

}

PngChunkScan PngChunkBudget::scan(std::string_view bytes)
{
    PngChunkScan scan;
    if (!walk(bytes, scan))
        scan.decodable.clear();
    return scan;
}

}
