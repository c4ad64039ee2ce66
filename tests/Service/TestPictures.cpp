/*
 * Builds pictures for upload tests: pattern fills a gradient that the service's own codecs encode
 * as PNG or JPEG, and the other helpers write or patch encoded bytes by hand for odd sizes, many
 * scans, stray trailing bytes or an extra chunk or segment. The PNG helpers compute each chunk's
 * CRC, so only the contents are unusual, not the checksums.
 */
#include "TestPictures.h"

#include "store/JpegCodec.h"
#include "store/PngCodec.h"
#include "support/ProgressiveJpeg.h"

#include <string_view>

namespace service_test {

namespace {

constexpr int kSampleRange = 256;
constexpr std::size_t kPngSignatureBytes = 8;

// The checksum of a PNG chunk (CRC-32 of its type and data).
std::uint32_t chunkCrc(std::string_view bytes)
{
    constexpr std::uint32_t kPolynomial = 0xEDB88320u;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (kPolynomial & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int shift = 24, index = 0; shift >= 0; shift -= 8, ++index)
        bytes[at + static_cast<std::size_t>(index)] = static_cast<char>((value >> shift) & 0xFF);
}

}

service::DecodedPicture TestPictures::pattern(int width, int height, int channels)
{
    service::DecodedPicture picture;
    picture.size = { width, height };
    picture.channels = channels;
    picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels.push_back(static_cast<unsigned char>(x % kSampleRange));
            picture.pixels.push_back(static_cast<unsigned char>(y % kSampleRange));
            // The third sample numbers the 256-pixel tile a pixel lies in, so large pictures don't
            // repeat exactly. Example: x 300, y 10 gives 44, 10, 1, and alpha 255 - 54 = 201.
            picture.pixels.push_back(static_cast<unsigned char>((x / kSampleRange + y / kSampleRange * 8) % kSampleRange));
            if (channels == 4)
                picture.pixels.push_back(static_cast<unsigned char>(kSampleRange - 1 - (x + y) % kSampleRange));
        }
    }
    return picture;
}

std::string TestPictures::png(int width, int height)
{
    return service::PngCodec::encode(pattern(width, height));
}

std::string TestPictures::jpeg(int width, int height)
{
    return service::JpegCodec::encode(pattern(width, height));
}

std::string TestPictures::blankPng(int width, int height)
{
    service::DecodedPicture picture;
    picture.size = { width, height };
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
    return service::PngCodec::encode(picture);
}

std::string TestPictures::scanBombJpeg(int width, int height, int scans)
{
    return progressiveJpeg(width, height, scans);
}

std::string TestPictures::strayEndedJpeg(int width, int height)
{
    constexpr std::size_t kEndMarkerBytes = 2;
    constexpr std::size_t kStrayBytes = 16;
    auto bytes = progressiveJpeg(
        width, height, service::JpegCodec::kDefaultMostScans, JpegSamples::Grey, JpegEntropyCoding::Arithmetic);
    // The stray bytes go just before the final two-byte end marker, so the file still ends with
    // it.
    bytes.insert(bytes.size() - kEndMarkerBytes, kStrayBytes, '\x11');
    return bytes;
}

std::string TestPictures::jpegClaiming(int width, int height)
{
    // In the frame header: its marker and length (4 bytes), the precision,
    // then the height and the width.
    constexpr std::size_t kFrameSizeOffset = 5;
    auto bytes = jpeg(64, 64);
    // Overwrites the first frame header's size in a 64-by-64 encode with the claimed one,
    // big-endian, leaving the image data as is.
    const auto frame = bytes.find("\xFF\xC0") + kFrameSizeOffset;
    bytes[frame] = static_cast<char>(height >> 8);
    bytes[frame + 1] = static_cast<char>(height & 0xFF);
    bytes[frame + 2] = static_cast<char>(width >> 8);
    bytes[frame + 3] = static_cast<char>(width & 0xFF);
    return bytes;
}

std::string TestPictures::pngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::string chunk("\0\0\0\x0dIHDR", 8);
    chunk += std::string(8, '\0');
    chunk += std::string("\x08\x02\x00\x00\x00", 5);
    putBigEndian32(chunk, 8, width);
    putBigEndian32(chunk, 12, height);
    // The CRC covers the type and the 13 data bytes, offsets 4 to 20, not the length; the file is
    // the 8-byte signature plus this 25-byte chunk.
    const auto crc = chunkCrc(std::string_view(chunk).substr(4, 17));
    chunk += std::string(4, '\0');
    putBigEndian32(chunk, 21, crc);
    return std::string("\x89PNG\r\n\x1a\n", kPngSignatureBytes) + chunk;
}

std::string TestPictures::pngCarrying(const std::string& png, const std::string& payload)
{
    // 33 is the 8-byte signature plus a 25-byte header chunk, so the new chunk goes straight after
    // the header chunk.
    constexpr std::size_t kAfterHeaderChunk = 33;
    std::string chunk(4, '\0');
    putBigEndian32(chunk, 0, static_cast<std::uint32_t>(payload.size()));
    chunk += "prVt" + payload;
    const auto crc = chunkCrc(std::string_view(chunk).substr(4));
    chunk += std::string(4, '\0');
    putBigEndian32(chunk, chunk.size() - 4, crc);
    return png.substr(0, kAfterHeaderChunk) + chunk + png.substr(kAfterHeaderChunk);
}

std::string TestPictures::jpegCarrying(const std::string& jpeg, const std::string& payload)
{
    constexpr std::size_t kAfterStartOfImage = 2;
    // The length counts its own two bytes, so a 10-byte payload is written as 0x00 0x0C; the
    // segment goes right after the start-of-image marker.
    const auto length = payload.size() + 2;
    std::string segment = { '\xFF', '\xEF', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF) };
    return jpeg.substr(0, kAfterStartOfImage) + segment + payload + jpeg.substr(kAfterStartOfImage);
}

}
