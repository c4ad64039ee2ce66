#include "store/PictureSize.h"

#include "store/ImageFormat.h"

#include <cstddef>
#include <cstdint>

namespace service {

namespace {

// The signature (8 bytes), the header chunk's length and type (8 bytes),
// then its width and height as big-endian 32-bit numbers.
constexpr std::size_t kPngWidthOffset = 16;
constexpr std::size_t kPngHeightOffset = 20;
constexpr std::size_t kPngHeaderEnd = 24;
constexpr std::string_view kPngHeaderType = "IHDR";
constexpr std::size_t kPngHeaderTypeOffset = 12;
constexpr std::uint32_t kLargestSide = 1U << 30;

std::uint32_t bigEndian32(std::string_view bytes, std::size_t index)
{
    std::uint32_t value = 0;
    for (std::size_t offset = 0; offset < 4; ++offset)
        value = (value << 8) | static_cast<unsigned char>(bytes[index + offset]);
    return value;
}

std::optional<PixelSize> pngSize(std::string_view bytes)
{
    if (bytes.size() < kPngHeaderEnd || bytes.substr(kPngHeaderTypeOffset, kPngHeaderType.size()) != kPngHeaderType)
        return std::nullopt;
    const auto width = bigEndian32(bytes, kPngWidthOffset);
    const auto height = bigEndian32(bytes, kPngHeightOffset);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return PixelSize { static_cast<int>(width), static_cast<int>(height) };
}

// A JPEG's markers: its start, the start of its scan (no frame header
// after it) and its end.
constexpr unsigned char kMarkerPrefix = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kEndOfImage = 0xD9;

unsigned byteAt(std::string_view bytes, std::size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

unsigned bigEndian16(std::string_view bytes, std::size_t index)
{
    return (byteAt(bytes, index) << 8) | byteAt(bytes, index + 1);
}

// The start-of-frame markers C0 to CF, less C4 (Huffman tables), C8 (reserved)
// and CC (arithmetic coding).
bool isStartOfFrame(unsigned marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PixelSize> jpegSize(std::string_view bytes)
{
    if (bytes.size() < 4 || byteAt(bytes, 0) != kMarkerPrefix || byteAt(bytes, 1) != kStartOfImage)
        return std::nullopt;
    std::size_t position = 2;
    while (position + 4 <= bytes.size()) {
        if (byteAt(bytes, position) != kMarkerPrefix)
            return std::nullopt;
        const unsigned marker = byteAt(bytes, position + 1);
        if (marker == kMarkerPrefix) {
            ++position;
            continue;
        }
        if (marker == kStartOfScan || marker == kEndOfImage)
            return std::nullopt;
        const std::size_t length = bigEndian16(bytes, position + 2);
        if (length < 2)
            return std::nullopt;
        if (isStartOfFrame(marker)) {
            if (position + 9 > bytes.size())
                return std::nullopt;
            return PixelSize { static_cast<int>(bigEndian16(bytes, position + 7)),
                static_cast<int>(bigEndian16(bytes, position + 5)) };
        }
        position += 2 + length;
    }
    return std::nullopt;
}

}

std::optional<PixelSize> PictureSize::of(std::string_view bytes)
{
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::Png:
        return pngSize(bytes);
    case ImageFormat::Jpeg:
        return jpegSize(bytes);
    case ImageFormat::Unknown:
        break;
    }
    return std::nullopt;
}

PixelSize PictureSize::orZero(std::string_view bytes)
{
    return of(bytes).value_or(PixelSize {});
}

}
