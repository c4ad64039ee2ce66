/*
 * Tells a picture's format by comparing its first bytes with each format's fixed signature, and
 * gives each format the name that is stored beside a picture in the database.
 */
#include "store/ImageFormat.h"

namespace service {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kJpegSignature("\xff\xd8\xff", 3);

}

ImageFormat sniffImageFormat(std::string_view bytes)
{
    if (bytes.starts_with(kPngSignature))
        return ImageFormat::Png;
    if (bytes.starts_with(kJpegSignature))
        return ImageFormat::Jpeg;
    // Bytes shorter than either signature, empty ones included, match neither and come out as
    // Unknown.
    return ImageFormat::Unknown;
}

const char* imageFormatName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png:
        return "png";
    case ImageFormat::Jpeg:
        return "jpeg";
    case ImageFormat::Unknown:
        break;
    }
    return "unknown";
}

}
