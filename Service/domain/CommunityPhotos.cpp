#include "domain/CommunityPhotos.h"

namespace service {

namespace {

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

}

std::optional<PixelSize> CommunityPhotos::jpegSize(std::string_view bytes)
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

std::optional<ErrorCode> CommunityPhotos::check(const std::vector<UploadedImage>& photos)
{
    if (photos.size() > kMostPhotos)
        return ErrorCode::BadUpload;
    for (const auto& photo : photos) {
        if (photo.format != ImageFormat::Jpeg)
            return ErrorCode::BadUpload;
        if (photo.bytes.size() > kMostBytes)
            return ErrorCode::PictureTooLarge;
        const auto size = jpegSize(photo.bytes);
        if (!size || size->width <= 0 || size->height <= 0)
            return ErrorCode::BadUpload;
        if (size->width > kMostSidePixels || size->height > kMostSidePixels)
            return ErrorCode::PictureTooLarge;
    }
    return std::nullopt;
}

}
