#include "MyAccount/AvatarPicture.h"

#include "LB_Utilities/CompressImage.h"

namespace {

AvatarPicture::Encoder encoderOf(const kit::Image& picture)
{
    // The encoder captures `picture` by reference, so it must not outlive the image; each caller
    // uses it within the same call.
    return [&picture](double quality) { return picture.jpegData(quality); };
}

}

bool AvatarPicture::isBigImage(const Encoder& encoder)
{
    return encoder(kBestQuality).size() > kLargestBytes;
}

std::shared_ptr<const kit::Image> AvatarPicture::scaled(const std::shared_ptr<const kit::Image>& picture)
{
    if (!picture || !isBigImage(encoderOf(*picture)))
        return picture;
    return CompressImage::imageWithOldImage(picture, kScaledSize);
}

kit::Bytes AvatarPicture::jpeg(const Encoder& encoder)
{
    // A best encode of 10241 bytes is thrown away and the picture is encoded again at
    // kSmallQuality, whose size is not checked.
    kit::Bytes best = encoder(kBestQuality);
    if (best.size() <= kLargestBytes)
        return best;
    return encoder(kSmallQuality);
}

kit::Bytes AvatarPicture::jpeg(const kit::Image& picture)
{
    return jpeg(encoderOf(picture));
}
