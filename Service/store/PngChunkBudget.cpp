#include "store/PngChunkBudget.h"

#include "store/BoundedInflate.h"
#include "store/PngHeader.h"

#include <array>
#include <cstdint>
#include <optional>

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
    const auto measured = BoundedInflate::measure(data.substr(nameEnd + 2), PngChunkBudget::kMostProfileBytes);
    scan.inflatedBytes += measured.bytes;
    return measured.end != InflatedStream::End::BeyondBound;
}

// Fills `scan` chunk by chunk; false as soon as the picture is refused.
bool walk(std::string_view bytes, PngChunkScan& scan)
{
    if (!PngHeader::read(bytes))
        return false;
    scan.decodable.assign(bytes.substr(0, kSignatureBytes));
    std::size_t ancillary = 0;
    std::size_t profiles = 0;
    bool dataBegun = false;
    for (auto offset = kSignatureBytes;;) {
        const auto chunk = chunkAt(bytes, offset);
        if (!chunk)
            return false;
        offset += chunk->bytes.size();
        if (isAncillary(*chunk) && ++ancillary > PngChunkBudget::kMostAncillaryChunks)
            return false;
        // libpng reads an ancillary chunk after the data as out of place
        // and drops it.
        if (!pixelsNeed(*chunk) || (dataBegun && isAncillary(*chunk))) {
            ++scan.leftOut;
            continue;
        }
        if (chunk->type == kProfileType && (++profiles > 1 || !profileFits(chunk->data, scan)))
            return false;
        dataBegun = dataBegun || chunk->type == kDataType;
        scan.decodable.append(chunk->bytes);
        if (chunk->type == kEndType)
            return true;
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
