#pragma once

// The rules for the photos of a question, a comment or a show-off post: at
// most kMostPhotos, each a JPEG (told by its bytes, not by the name the
// client gave it) of at most kMostBytes and at most kMostSidePixels on a
// side. The client scales and compresses photos before it sends them, so a
// larger one is refused as "too large" (PictureTooLarge) rather than
// stored; anything that is not a JPEG picture at all is a bad upload.

#include "http/ErrorCode.h"
#include "http/Request.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace service {

struct PixelSize {
    int width = 0;
    int height = 0;
};

class CommunityPhotos {
public:
    static constexpr std::size_t kMostPhotos = 3;
    static constexpr std::size_t kMostBytes = 1024 * 1024;
    static constexpr int kMostSidePixels = 2048;

    // Nothing when the photos may be stored.
    static std::optional<ErrorCode> check(const std::vector<UploadedImage>& photos);
    // The size a JPEG's frame header gives; nothing when there is none.
    static std::optional<PixelSize> jpegSize(std::string_view bytes);
};

}
