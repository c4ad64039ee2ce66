#pragma once

// The rules for the photos of a question, a comment or a show-off post: at
// most kMostPhotos, each a JPEG (told by its bytes, not by the name the
// client gave it) that arrived in at most kMostBytes and is at most
// kMostSidePixels on a side. The client scales and compresses photos before
// it sends them, so a larger one is refused as "too large"
// (PictureTooLarge) rather than stored; anything that is not a JPEG picture
// at all is a bad upload. The photos reach these rules decoded whole and
// encoded again (see PictureIntake); what can be told of them before, their
// number, format and bytes, is checked before they are decoded
// (checkArrived), and so is what each one's header tells, its format and
// its size (checkHeader).

#include "base/Refusal.h"
#include "store/PictureIntake.h"
#include "store/UploadedImage.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace service {

// A photo as it arrived, before it is decoded.
struct ArrivedPhoto {
    ImageFormat format = ImageFormat::Unknown;
    std::size_t bytes = 0;
};

class CommunityPhotos {
public:
    static constexpr std::size_t kMostPhotos = 3;
    static constexpr std::size_t kMostBytes = 1024 * 1024;
    static constexpr int kMostSidePixels = 2048;

    // Nothing when the photos may be stored.
    static std::optional<Refusal> check(const std::vector<UploadedImage>& photos);
    static std::optional<Refusal> checkArrived(const std::vector<ArrivedPhoto>& photos);
    static std::optional<Refusal> checkHeader(const PictureHeader& photo);
};

}
