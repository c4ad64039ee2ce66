#include "Graphics/PngChunkFilter.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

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
// The header's data: width and height (4 bytes each), bit depth, colour
// type, compression, filter and interlace methods (a byte each).
constexpr std::uint32_t kHeaderDataSize = 13;
constexpr std::uint32_t kLargestSide = 0x7FFFFFFF;
constexpr std::size_t kInflateWindowSize = 32 * 1024;
constexpr std::uint64_t kMostCounted = std::numeric_limits<std::uint64_t>::max();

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

// What the header says of the picture's data: the size and the bits of a
// pixel, and whether its rows come in the seven passes of Adam7.
struct Layout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t bitsPerPixel = 0;
    bool interlaced = false;
};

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

std::optional<Layout> layoutOf(std::span<const std::uint8_t> header)
{
    const std::uint32_t width = readBigEndian32(header, 0);
    const std::uint32_t height = readBigEndian32(header, 4);
    const int channels = channelsOf(header[9], header[8]);
    const bool known = header[10] == 0 && header[11] == 0 && header[12] <= 1;
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide || channels == 0 || !known) {
        return std::nullopt;
    }
    return Layout{width, height, std::uint64_t(channels) * header[8], header[12] == 1};
}

std::uint64_t saturatingSum(std::uint64_t a, std::uint64_t b)
{
    return a > kMostCounted - b ? kMostCounted : a + b;
}

// Each row: a filter byte, then its samples packed to whole bytes.
std::uint64_t rowsSize(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel)
{
    if (width == 0 || height == 0) {
        return 0;
    }
    const std::uint64_t row = (width * bitsPerPixel + 7) / 8 + 1;
    return height > kMostCounted / row ? kMostCounted : height * row;
}

// What the picture's data inflates to, every pass of an interlaced one
// counted; a pass that holds no pixel has no rows.
std::uint64_t dataSize(const Layout& layout)
{
    if (!layout.interlaced) {
        return rowsSize(layout.width, layout.height, layout.bitsPerPixel);
    }
    struct Pass {
        std::uint64_t x, y, stepX, stepY;
    };
    constexpr std::array<Pass, 7> kAdam7 = {
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::uint64_t total = 0;
    for (const Pass& pass : kAdam7) {
        const std::uint64_t columns = layout.width > pass.x ? (layout.width - pass.x + pass.stepX - 1) / pass.stepX : 0;
        const std::uint64_t rows = layout.height > pass.y ? (layout.height - pass.y + pass.stepY - 1) / pass.stepY : 0;
        total = saturatingSum(total, rowsSize(columns, rows, layout.bitsPerPixel));
    }
    return total;
}

// Inflates the stream spread over `fragments` into a small window that is
// thrown away, stopping at its end or one byte past `most`. True when the
// stream ended whole, its checksum right, having inflated at least `least`
// and at most `most` bytes; `inflated` counts what it inflated.
bool inflatesWithin(const std::vector<std::span<const std::uint8_t>>& fragments, std::uint64_t least, std::uint64_t most,
                    std::size_t& inflated)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    std::array<Bytef, kInflateWindowSize> window{};
    auto next = fragments.begin();
    bool whole = false;
    for (;;) {
        if (stream.avail_in == 0 && next != fragments.end()) {
            stream.next_in = const_cast<Bytef*>(next->data());
            stream.avail_in = static_cast<uInt>(next->size());
            ++next;
        }
        // Room for one byte past the bound at most.
        const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(window.size(), most + 1 - inflated));
        stream.next_out = window.data();
        stream.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        inflated += room - stream.avail_out;
        if (inflated > most) {
            break;
        }
        if (status == Z_STREAM_END) {
            whole = inflated >= least;
            break;
        }
        // An empty fragment gives no progress; the next one follows.
        if (status == Z_BUF_ERROR && next != fragments.end()) {
            continue;
        }
        // A broken stream, or one whose fragments ran out before its end.
        if (status != Z_OK) {
            break;
        }
    }
    inflateEnd(&stream);
    return whole;
}

// Fills `filtered`; false as soon as the file is refused.
bool walk(std::span<const std::uint8_t> bytes, PngChunkFilter::Filtered& filtered)
{
    if (bytes.size() < kSignatureSize) {
        return false;
    }
    filtered.bytes.assign(bytes.begin(), bytes.begin() + kSignatureSize);
    std::optional<Layout> layout;
    std::vector<std::span<const std::uint8_t>> data;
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
        if (first) {
            layout = typeIs(type, kHeaderType) && length == kHeaderDataSize ? layoutOf(payload) : std::nullopt;
            if (!layout) {
                return false;
            }
        }
        if (isAncillary(type)) {
            if (++ancillarySeen > PngChunkFilter::kMostAncillaryChunks) {
                return false;
            }
            if (!typeIs(type, kTransparencyType)) {
                ++filtered.ancillaryLeftOut;
                continue;
            }
        }
        if (typeIs(type, kDataType)) {
            data.push_back(payload);
        }
        filtered.bytes.insert(filtered.bytes.end(), chunk.begin(), chunk.end());
        if (typeIs(type, kEndType)) {
            const std::uint64_t needed = dataSize(*layout);
            const std::uint64_t most = std::min(needed, kMostCounted - 1 - PngChunkFilter::kMostDataSlackBytes) +
                                       PngChunkFilter::kMostDataSlackBytes;
            return inflatesWithin(data, needed, most, filtered.inflatedBytes);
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
