#include "store/PngChunkBudget.h"

#include <zlib.h>

#include <array>
#include <cstdint>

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

// The bytes the profile's data inflates to, counted up to one past `most`.
// A profile is its name, a zero byte, a compression method byte and the
// compressed stream; a stream that breaks off counts what came before.
std::size_t profileInflatedBytes(std::string_view data, std::size_t most)
{
    const auto nameEnd = data.find('\0');
    if (nameEnd == std::string_view::npos || nameEnd + 2 > data.size())
        return 0;
    const auto compressed = data.substr(nameEnd + 2);
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::array<Bytef, 16 * 1024> window {};
    std::size_t inflated = 0;
    int status = Z_OK;
    while (status == Z_OK && inflated <= most) {
        stream.next_out = window.data();
        stream.avail_out = static_cast<uInt>(window.size());
        status = inflate(&stream, Z_NO_FLUSH);
        inflated += window.size() - stream.avail_out;
    }
    inflateEnd(&stream);
    return inflated;
}

}

std::optional<PngChunkScan> PngChunkBudget::scan(std::string_view bytes)
{
    if (bytes.size() < kSignatureBytes)
        return std::nullopt;
    PngChunkScan scan;
    scan.decodable.assign(bytes.substr(0, kSignatureBytes));
    std::size_t ancillary = 0;
    std::size_t profiles = 0;
    for (auto offset = kSignatureBytes;;) {
        const auto chunk = chunkAt(bytes, offset);
        if (!chunk)
            return std::nullopt;
        offset += chunk->bytes.size();
        if (isAncillary(*chunk) && ++ancillary > kMostAncillaryChunks)
            return std::nullopt;
        if (!pixelsNeed(*chunk)) {
            ++scan.leftOut;
            continue;
        }
        if (chunk->type == kProfileType) {
            if (++profiles > 1)
                return std::nullopt;
            scan.inflatedBytes += profileInflatedBytes(chunk->data, kMostProfileBytes);
            if (scan.inflatedBytes > kMostProfileBytes)
                return std::nullopt;
        }
        scan.decodable.append(chunk->bytes);
        if (chunk->type == kEndType)
            return scan;
    }
}

}
