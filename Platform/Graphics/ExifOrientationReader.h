#pragma once

#include "Graphics/SurfaceHandle.h"

#include <cstdint>
#include <span>

// The orientation a camera writes into a JPEG's EXIF block (libexif reads
// it): the camera stores the sensor's rows as they came and notes how the
// picture must be turned to stand upright. Decoding applies it, so a photo
// taken with the phone held sideways comes out upright and its width and
// height are those a person sees. Bytes without EXIF, or with an orientation
// outside 1 to 8, read as Up.
namespace kit {

// The EXIF values, in the standard's numbering.
enum class ExifOrientation : int {
    Up = 1,
    UpMirrored = 2,
    Down = 3,
    DownMirrored = 4,
    LeftMirrored = 5,
    Right = 6,
    RightMirrored = 7,
    Left = 8,
};

class ExifOrientationReader {
public:
    static ExifOrientation read(std::span<const std::uint8_t> bytes);
    // A new ARGB32 surface with `surface`'s pixels turned upright; the same
    // surface for Up.
    static SurfaceHandle upright(SurfaceHandle surface, ExifOrientation orientation);
};

}
