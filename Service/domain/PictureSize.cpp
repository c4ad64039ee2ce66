/*
 * Reads a picture's width and height from its header bytes. The format is chosen by
 * sniffImageFormat: PNG is parsed here, JPEG goes to CommunityPhotos::jpegSize, and an unknown
 * format gives nothing. orZero turns any failure into a default PixelSize.
 */
#include "domain/PictureSize.h"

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
// The IHDR chunk type must sit at byte 12, after the 8-byte signature and the 4-byte chunk length.
constexpr std::size_t kPngHeaderTypeOffset = 12;
// Capping each side at 2^30 keeps the cast to int below from overflowing.
constexpr std::uint32_t kLargestSide = 1U << 30;

std::uint32_t bigEndian32(std::string_view bytes, std::size_t index)
{
    // Example: bytes 00 00 01 E0 read as 0x1E0 = 480.
    std::uint32_t value = 0;
    for (std::size_t offset = 0; offset < 4; ++offset)
        value = (value << 8) | static_cast<unsigned char>(bytes[index + offset]);
    return value;
}

std::optional<PixelSize> pngSize(std::string_view bytes)
{
    // Fewer than 24 bytes, or no IHDR at byte 12, gives nothing before any width is read, so reads
    // never run past the end.
    if (bytes.size() < kPngHeaderEnd || bytes.substr(kPngHeaderTypeOffset, kPngHeaderType.size()) != kPngHeaderType)
        return std::nullopt;
    const auto width = bigEndian32(bytes, kPngWidthOffset);
    const auto height = bigEndian32(bytes, kPngHeightOffset);
    // A zero side or a side over the cap is treated as an unreadable header.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return PixelSize { static_cast<int>(width), static_cast<int>(height) };
}

}

std::optional<PixelSize> PictureSize::of(std::string_view bytes)
{
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::Png:
        return pngSize(bytes);
    case ImageFormat::Jpeg:
        return CommunityPhotos::jpegSize(bytes);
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
