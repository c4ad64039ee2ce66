#include "domain/CommunityPhotos.h"

namespace service {

std::optional<ErrorCode> CommunityPhotos::check(const std::vector<UploadedImage>& photos)
{
    if (photos.size() > kMostPhotos)
        return ErrorCode::BadUpload;
    for (const auto& photo : photos) {
        if (photo.format != ImageFormat::Jpeg)
            return ErrorCode::BadUpload;
        if (photo.receivedBytes > kMostBytes)
            return ErrorCode::PictureTooLarge;
        if (photo.size.width > kMostSidePixels || photo.size.height > kMostSidePixels)
            return ErrorCode::PictureTooLarge;
    }
    return std::nullopt;
}

}
