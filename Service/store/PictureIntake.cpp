#include "store/PictureIntake.h"

#include "store/PngCodec.h"

#include <algorithm>

namespace service {

namespace {

Refusal codeOf(PictureFault fault)
{
    return fault == PictureFault::TooLarge ? Refusal::PictureTooLarge : Refusal::BadUpload;
}

}

std::variant<UploadedImage, Refusal> PictureIntake::accept(int index, std::string_view bytes, PictureBudget& budget)
{
    const auto format = sniffImageFormat(bytes);
    if (format == ImageFormat::Unknown)
        return Refusal::BadUpload;
    const PixelBounds bounds { kBounds.mostSidePixels, std::min(kBounds.mostPixels, budget.pixelsLeft) };
    auto decoded = format == ImageFormat::Png ? PngCodec::decode(bytes, bounds)
                                              : JpegCodec::decode(bytes, bounds, budget.mostScans);
    if (const auto* fault = std::get_if<PictureFault>(&decoded))
        return codeOf(*fault);
    const auto& picture = std::get<DecodedPicture>(decoded);
    budget.pixelsLeft -= static_cast<std::int64_t>(picture.size.width) * picture.size.height;
    UploadedImage image;
    image.index = index;
    image.format = format;
    image.bytes = format == ImageFormat::Png ? PngCodec::encode(picture) : JpegCodec::encode(picture);
    image.size = picture.size;
    image.receivedBytes = bytes.size();
    return image;
}

}
