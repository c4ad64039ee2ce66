/*
 * Decides whether a set of uploaded photos may be stored. check first runs checkArrived on the
 * count, format and byte size of every photo, then runs checkHeader on each photo's format and
 * pixel size. The first refusal found is returned, so a size problem in one photo can hide a
 * format problem in a later one.
 */
#include "domain/CommunityPhotos.h"

namespace service {

std::optional<Refusal> CommunityPhotos::check(const std::vector<UploadedImage>& photos)
{
    std::vector<ArrivedPhoto> arrived;
    for (const auto& photo : photos)
        arrived.push_back({ photo.format, photo.receivedBytes });
    if (const auto refusal = checkArrived(arrived))
        return refusal;
    for (const auto& photo : photos) {
        if (const auto refusal = checkHeader({ photo.format, photo.size }))
            return refusal;
    }
    return std::nullopt;
}

std::optional<Refusal> CommunityPhotos::checkArrived(const std::vector<ArrivedPhoto>& photos)
{
    // Too many photos counts as a bad upload, not as too large.
    if (photos.size() > kMostPhotos)
        return Refusal::BadUpload;
    for (const auto& photo : photos) {
        // A non-JPEG photo is refused before its size is looked at.
        if (photo.format != ImageFormat::Jpeg)
            return Refusal::BadUpload;
        if (photo.bytes > kMostBytes)
            return Refusal::PictureTooLarge;
    }
    return std::nullopt;
}

std::optional<Refusal> CommunityPhotos::checkHeader(const PictureHeader& photo)
{
    if (photo.format != ImageFormat::Jpeg)
        return Refusal::BadUpload;
    // Either side over 2048 refuses the photo: 2048 by 2049 is too large.
    if (photo.size.width > kMostSidePixels || photo.size.height > kMostSidePixels)
        return Refusal::PictureTooLarge;
    return std::nullopt;
}

}
