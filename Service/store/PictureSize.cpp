/*
 * Reads a picture's size from its own header without decoding it. The format is told from the
 * first bytes, then a PNG's header is parsed through PngHeader, while a JPEG's markers are walked
 * up to its first frame header.
 */
#include "store/PictureSize.h"

#include "store/ImageFormat.h"
#include "store/JpegMarkers.h"
#include "store/PngHeader.h"

namespace service {

namespace {

std::optional<PixelSize> pngSize(std::string_view bytes)
{
    const auto header = PngHeader::read(bytes);
    if (!header)
        return std::nullopt;
    return header->size();
}

// The size of the first frame header, which comes before the first scan.
std::optional<PixelSize> jpegSize(std::string_view bytes)
{
    JpegMarkers markers(bytes);
    while (const auto segment = markers.next()) {
        // A scan that comes before any frame header leaves no size to tell.
        if (segment->marker == JpegMarkers::kStartOfScan)
            return std::nullopt;
        if (JpegMarkers::isStartOfFrame(segment->marker))
            return JpegMarkers::frameSize(segment->data);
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
    // 0 by 0 is what ImageStore::save stores when neither the upload nor the bytes tell a size.
    return of(bytes).value_or(PixelSize {});
}

}
