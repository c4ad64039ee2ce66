#include "TestPictures.h"

#include "store/JpegCodec.h"
#include "store/PngCodec.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string_view>
#include <vector>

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

// One scan for the top bits of each coefficient (the DC one and the 63
// others), then one scan for each lower bit: kScanBombScans in all, the
// most a progressive picture of 8-bit samples can have.
std::vector<jpeg_scan_info> everyBitInAScanOfItsOwn()
{
    constexpr int kLowestTopBit = 10;
    constexpr int kCoefficients = 64;
    std::vector<jpeg_scan_info> scans;
    for (int coefficient = 0; coefficient < kCoefficients; ++coefficient) {
        for (int bit = kLowestTopBit; bit >= 0; --bit) {
            jpeg_scan_info scan {};
            scan.comps_in_scan = 1;
            scan.Ss = coefficient;
            scan.Se = coefficient;
            scan.Ah = bit == kLowestTopBit ? 0 : bit + 1;
            scan.Al = bit;
            scans.push_back(scan);
        }
    }
    return scans;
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

std::string TestPictures::scanBombJpeg(int width, int height)
{
    const auto scans = everyBitInAScanOfItsOwn();
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<unsigned char>((x ^ static_cast<int>(info.next_scanline)) % kSampleRange);
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::string TestPictures::pngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::string chunk("\0\0\0\x0dIHDR", 8);
    chunk += std::string(8, '\0');
    chunk += std::string("\x08\x02\x00\x00\x00", 5);
    putBigEndian32(chunk, 8, width);
    putBigEndian32(chunk, 12, height);
    const auto crc = chunkCrc(std::string_view(chunk).substr(4, 17));
    chunk += std::string(4, '\0');
    putBigEndian32(chunk, 21, crc);
    return std::string("\x89PNG\r\n\x1a\n", kPngSignatureBytes) + chunk;
}

std::string TestPictures::pngCarrying(const std::string& png, const std::string& payload)
{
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
    const auto length = payload.size() + 2;
    std::string segment = { '\xFF', '\xEF', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF) };
    return jpeg.substr(0, kAfterStartOfImage) + segment + payload + jpeg.substr(kAfterStartOfImage);
}

}
