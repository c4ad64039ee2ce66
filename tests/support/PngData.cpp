/*
 * Builds PNG files in memory whose zlib stream holds a picture's rows, bent as a case asks:
 * trailing zeros, rows cut short, an unended stream, a wrong checksum, bytes after the end, or
 * data split over IDAT chunks. Large zero tails are compressed once as a 16 MiB run and repeated,
 * with the Adler-32 combined per copy, so gigabytes inflate from a small file.
 */
#include "PngData.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace {

// Zeros compressed once and repeated: each copy inflates to this many.
constexpr std::size_t kZeroRunBytes = 16 * 1024 * 1024;
// A zlib stream ends with the four-byte Adler-32 of what it inflates to.
constexpr std::size_t kAdlerBytes = 4;

void appendBigEndian32(std::string& bytes, std::uint32_t value)
{
    // Most significant byte first: 640 is written as 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

int channelsOf(int colourType)
{
    // Samples per pixel by PNG colour type: 2 is RGB, 4 grey with alpha, 6 RGBA; grey and palette
    // indices take one.
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

std::uint64_t rowSizeOf(std::uint64_t width, const PngLayout& layout)
{
    const std::uint64_t bits = width * static_cast<std::uint64_t>(channelsOf(layout.colourType) * layout.bitDepth);
    // Bits round up to whole bytes, plus one filter byte. For example, 640 RGBA pixels at depth 8
    // take 2560 bytes, so a row takes 2561.
    return (bits + 7) / 8 + 1;
}

// Calls `rowsOf(width, height)` for the picture, or for each of the seven
// passes of an interlaced one that holds a pixel.
template<typename RowsOf>
void forEachPass(const PngLayout& layout, const RowsOf& rowsOf)
{
    if (!layout.interlaced) {
        rowsOf(std::uint64_t{layout.width}, std::uint64_t{layout.height});
        return;
    }
    constexpr std::array<std::array<std::uint64_t, 4>, 7> kAdam7 = {
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    for (const auto& [x, y, stepX, stepY] : kAdam7) {
        // A pass holds the pixels from its origin onward at its step: a 640-wide picture gives the
        // first pass (640 + 7) / 8 = 80 columns, while a 3-wide picture has none in the pass
        // starting at x 4, which is skipped.
        const std::uint64_t width = layout.width > x ? (layout.width - x + stepX - 1) / stepX : 0;
        const std::uint64_t height = layout.height > y ? (layout.height - y + stepY - 1) / stepY : 0;
        if (width > 0 && height > 0) {
            rowsOf(width, height);
        }
    }
}

// The rows, row by row (pass by pass when interlaced): a filter byte of 0
// (none), then a pattern of samples.
std::string rows(const PngLayout& layout)
{
    std::string bytes;
    // Reserved to the exact total, which pngRowBytes computes over the same passes.
    bytes.reserve(static_cast<std::size_t>(pngRowBytes(layout)));
    forEachPass(layout, [&](std::uint64_t width, std::uint64_t height) {
        const std::uint64_t rowSize = rowSizeOf(width, layout);
        for (std::uint64_t row = 0; row < height; ++row) {
            bytes.push_back('\0');
            for (std::uint64_t index = 1; index < rowSize; ++index) {
                bytes.push_back(static_cast<char>((index * 31 + row * 17) & 0xFF));
            }
        }
    });
    return bytes;
}

// A zlib stream written a run of bytes at a time, at the best compression.
class Deflater {
public:
    Deflater()
    {
        if (deflateInit(&stream_, Z_BEST_COMPRESSION) != Z_OK) {
            throw std::runtime_error("zlib could not start");
        }
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // What compressing `input` with `flush` adds to the stream.
    std::string write(const std::string& input, int flush)
    {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream_.avail_in = static_cast<uInt>(input.size());
        std::string output;
        std::array<Bytef, 64 * 1024> buffer{};
        int status = Z_OK;
        do {
            stream_.next_out = buffer.data();
            stream_.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&stream_, flush);
            output.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream_.avail_out);
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return output;
    }

private:
    z_stream stream_{};
};

uLong adlerOf(uLong adler, const std::string& bytes)
{
    return adler32(adler, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

// The stream of `inflated` followed by the shape's zeros, with or without
// its end, then the bytes after its end.
std::string stream(const std::string& inflated, const PngDataShape& shape)
{
    std::uint64_t trailingZeros = shape.trailingZeros;
    const bool ended = shape.ended;
    Deflater deflater;
    // Repetition is used only for tails of at least one run, so a single trailing zero goes
    // straight to the remainder. The rows are full-flushed first so the first copy of the run does
    // not refer back into them.
    const bool runs = trailingZeros >= kZeroRunBytes;
    std::string compressed = deflater.write(inflated, runs ? Z_FULL_FLUSH : Z_NO_FLUSH);
    uLong adler = adlerOf(adler32(0, nullptr, 0), inflated);
    if (runs) {
        const std::string zeros(kZeroRunBytes, '\0');
        // Flushed in full, a run refers to nothing before it, so its copies
        // inflate alike wherever they stand.
        const std::string run = deflater.write(zeros, Z_FULL_FLUSH);
        const uLong runAdler = adlerOf(adler32(0, nullptr, 0), zeros);
        // 4 GiB of zeros makes 256 copies and 64 MiB makes 4, leaving no remainder either way.
        for (; trailingZeros >= kZeroRunBytes; trailingZeros -= kZeroRunBytes) {
            compressed += run;
            // Each copy's checksum is folded in by length, as if zlib had read all the zeros.
            adler = adler32_combine(adler, runAdler, static_cast<z_off_t>(kZeroRunBytes));
        }
    }
    const std::string rest(static_cast<std::size_t>(trailingZeros), '\0');
    adler = adlerOf(adler, rest);
    // Without an end the stream is sync-flushed: everything written so far inflates, but no final
    // block follows.
    compressed += deflater.write(rest, ended ? Z_FINISH : Z_SYNC_FLUSH);
    if (ended) {
        // The copies of the run are this stream's, not zlib's: its checksum.
        compressed.resize(compressed.size() - kAdlerBytes);
        // A wrong checksum is the complement of the right one, so it always differs from it.
        appendBigEndian32(compressed, static_cast<std::uint32_t>(shape.checksumRight ? adler : ~adler));
    }
    return compressed + std::string(shape.bytesAfterEnd, '\x11');
}

std::string header(const PngLayout& layout)
{
    std::string data;
    appendBigEndian32(data, layout.width);
    appendBigEndian32(data, layout.height);
    // Bit depth and colour type, then compression and filter method 0, then the interlace flag.
    data += {static_cast<char>(layout.bitDepth), static_cast<char>(layout.colourType), '\0', '\0',
             static_cast<char>(layout.interlaced ? 1 : 0)};
    return pngChunk("IHDR", data);
}

std::string palette()
{
    std::string colours;
    for (int index = 0; index < 256; ++index) {
        // 256 entries of three bytes each, written only for colour type 3.
        colours += {static_cast<char>(index), static_cast<char>(255 - index), static_cast<char>(index * 7)};
    }
    return pngChunk("PLTE", colours);
}

}

std::uint64_t pngRowBytes(const PngLayout& layout)
{
    std::uint64_t total = 0;
    forEachPass(layout, [&](std::uint64_t width, std::uint64_t height) { total += height * rowSizeOf(width, layout); });
    return total;
}

std::string pngWithData(const PngLayout& layout, const PngDataShape& shape)
{
    std::string inflated = rows(layout);
    // Bytes are cut from the end of the rows; asking for more than they hold leaves none rather
    // than underflowing.
    inflated.resize(inflated.size() - std::min(shape.rowBytesMissing, inflated.size()));
    const std::string data = stream(inflated, shape);
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + header(layout);
    if (layout.colourType == 3) {
        png += palette();
    }
    // A chunk size of zero means the whole stream in one IDAT, and the floor of 1 keeps the loop's
    // step above zero.
    const std::size_t chunkSize = shape.chunkBytes == 0 ? std::max<std::size_t>(data.size(), 1) : shape.chunkBytes;
    for (std::size_t offset = 0; offset < data.size(); offset += chunkSize) {
        png += pngChunk("IDAT", data.substr(offset, chunkSize));
    }
    return png + pngChunk("IEND", "");
}

std::uint64_t pngRowBytesAndOneMore(const PngLayout& layout)
{
    // One more row of the full picture width than the picture holds, even when it is interlaced.
    return pngRowBytes(layout) + rowSizeOf(layout.width, layout);
}

std::string pngChunk(const std::string& type, const std::string& data)
{
    std::string bytes;
    // The length counts only the data, while the CRC covers the type and the data.
    appendBigEndian32(bytes, static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    bytes += typed;
    const auto checksum = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(typed.data()),
                                static_cast<uInt>(typed.size()));
    appendBigEndian32(bytes, static_cast<std::uint32_t>(checksum));
    return bytes;
}

std::vector<PngDataCase> pngDataCases()
{
    constexpr std::uint64_t kMiB = 1024 * 1024;
    constexpr std::uint64_t kGiB = 1024 * kMiB;
    const PngLayout square{.width = 640, .height = 640};
    const PngLayout interlaced{.width = 640, .height = 640, .interlaced = true};
    // Only the rows alone, however chunked or interlaced, carry true; an extra zero, a missing
    // byte, an unended stream, a wrong checksum or bytes after the end each carry false.
    return {
        {"4 GiB of zeros after the rows", square, {.trailingZeros = 4 * kGiB}, false},
        {"the same in IDAT chunks of 8 KiB", square, {.trailingZeros = 4 * kGiB, .chunkBytes = 8 * 1024}, false},
        {"an interlaced picture's rows and 64 MiB", interlaced, {.trailingZeros = 64 * kMiB}, false},
        {"a zero after the rows", square, {.trailingZeros = 1}, false},
        {"the rows cut a byte short", square, {.rowBytesMissing = 1}, false},
        {"a stream without its end", square, {.ended = false}, false},
        {"a wrong checksum", square, {.checksumRight = false}, false},
        {"bytes after the stream's end", square, {.bytesAfterEnd = 16}, false},
        {"the rows alone", square, {}, true},
        {"the rows alone in IDAT chunks of 1 KiB", square, {.chunkBytes = 1024}, true},
        {"an interlaced picture's rows alone", interlaced, {}, true},
    };
}
