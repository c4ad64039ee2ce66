#pragma once

// A picture as the service keeps it: decoded whole and encoded again (see
// PictureIntake), with its pixel size and the size it arrived with.

#include "store/DecodedPicture.h"
#include "store/ImageFormat.h"

#include <cstddef>
#include <string>

namespace service {

struct UploadedImage {
    // The position the client gave the picture ("userfile_3" is 3).
    int index = 0;
    ImageFormat format = ImageFormat::Unknown;
    std::string bytes;
    PixelSize size;
    std::size_t receivedBytes = 0;
};

}
