/*
 * Builds PNG byte strings with extra ancillary chunks by splicing them in after the header chunk
 * of a given PNG. textChunk makes one tEXt chunk whose text is spaces, or one zTXt or iTXt chunk
 * whose text is a zlib stream of zeros. pngWithTexts repeats that chunk count times, and
 * pngWithProfile adds one iCCP chunk holding a compressed run of zeros. The split is at a fixed
 * offset, so the input must start with the signature and a 13-byte header chunk.
 */
#include "PngTextChunks.h"

#include "PngData.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace {

// The signature (8 bytes) and the header chunk (25).
constexpr std::size_t kAfterHeaderChunk = 33;

// Makes one zlib stream of count zeros at the best compression. compressBound gives the worst-case
// size, and the string is then cut to what compress2 wrote. The whole zero buffer is built in
// memory first, so count is bounded by memory and by uLong.
std::string compressedZeros(std::size_t count)
{
    const std::string zeros(count, '\0');
    uLongf size = compressBound(static_cast<uLong>(zeros.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()),
                  static_cast<uLong>(zeros.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not compress");
    }
    compressed.resize(size);
    return compressed;
}

std::string textChunk(PngTextKind kind, std::size_t inflatedBytes)
{
    using namespace std::string_literals;
    switch (kind) {
    case PngTextKind::Plain:
        // The s literal keeps the embedded NUL that ends the keyword; a plain C string would stop
        // at it.
        return pngChunk("tEXt", "Comment\0"s + std::string(inflatedBytes, ' '));
    case PngTextKind::Compressed:
        // Keyword, compression method, the stream.
        return pngChunk("zTXt", "Comment\0\0"s + compressedZeros(inflatedBytes));
    case PngTextKind::International:
        // Keyword, compressed flag, method, language, translated keyword, the stream.
        return pngChunk("iTXt", "Comment\0\1\0\0\0"s + compressedZeros(inflatedBytes));
    }
    // Only a value outside the enum gets here, and the empty string adds no chunk.
    return {};
}

std::string inserted(const std::string& png, const std::string& chunks)
{
    // 33 bytes is the 8-byte signature plus 4 length, 4 type, 13 data and 4 checksum bytes of the
    // header chunk.
    return png.substr(0, kAfterHeaderChunk) + chunks + png.substr(kAfterHeaderChunk);
}

}

std::string pngWithTexts(const std::string& png, PngTextKind kind, std::size_t count, std::size_t inflatedBytes)
{
    // The chunk is built, and compressed, once and then copied, however large count is.
    const auto one = textChunk(kind, inflatedBytes);
    std::string chunks;
    chunks.reserve(one.size() * count);
    for (std::size_t index = 0; index < count; ++index) {
        chunks += one;
    }
    return inserted(png, chunks);
}

std::string pngWithProfile(const std::string& png, std::size_t inflatedBytes)
{
    using namespace std::string_literals;
    return inserted(png, pngChunk("iCCP", "Profile\0\0"s + compressedZeros(inflatedBytes)));
}
