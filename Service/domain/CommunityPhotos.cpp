#include "domain/CommunityPhotos.h"

namespace service {

std::optional<Refusal> CommunityPhotos::check(const std::vector<UploadedImage>& photos)
{
    if (photos.size() > kMostPhotos)
        return Refusal::BadUpload;
    for (const auto& photo : photos) {
        if (photo.format != ImageFormat::Jpeg)
            return Refusal::BadUpload;
        if (photo.receivedBytes > kMostBytes)
            return Refusal::PictureTooLarge;
        if (photo.size.width > kMostSidePixels || photo.size.height > kMostSidePixels)
            return Refusal::PictureTooLarge;
    }
    return std::nullopt;
}

}
