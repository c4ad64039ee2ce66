#include "store/PictureIntake.h"

#include "store/JpegCodec.h"
#include "store/PngCodec.h"

namespace service {

namespace {

ErrorCode codeOf(PictureFault fault)
{
    return fault == PictureFault::TooLarge ? ErrorCode::PictureTooLarge : ErrorCode::BadUpload;
}

}

std::variant<UploadedImage, ErrorCode> PictureIntake::accept(int index, std::string_view bytes)
{
    const auto format = sniffImageFormat(bytes);
    if (format == ImageFormat::Unknown)
        return ErrorCode::BadUpload;
    auto decoded = format == ImageFormat::Png ? PngCodec::decode(bytes, kBounds) : JpegCodec::decode(bytes, kBounds);
    if (const auto* fault = std::get_if<PictureFault>(&decoded))
        return codeOf(*fault);
    const auto& picture = std::get<DecodedPicture>(decoded);
    UploadedImage image;
    image.index = index;
    image.format = format;
    image.bytes = format == ImageFormat::Png ? PngCodec::encode(picture) : JpegCodec::encode(picture);
    image.size = picture.size;
    image.receivedBytes = bytes.size();
    return image;
}

}
