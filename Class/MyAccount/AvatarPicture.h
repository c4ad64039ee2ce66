#pragma once

#include "Graphics/Geometry.h"
#include "Graphics/Image.h"

#include <cstddef>
#include <functional>
#include <memory>

// How the profile screen keeps an avatar small before it uploads it: a
// picture whose JPEG at the best quality is longer than kLargestBytes is
// redrawn at kScaledSize (not keeping its proportions; the picker's crop has
// made it square already), and a picture whose best JPEG is still longer
// than kLargestBytes goes at kSmallQuality. Exactly kLargestBytes is small
// enough. The encoder is injected so that the limit can be met to the byte.
class AvatarPicture {
public:
    using Encoder = std::function<kit::Bytes(double quality)>;

    static constexpr std::size_t kLargestBytes = 10240;
    static constexpr double kBestQuality = 1.0;
    static constexpr double kSmallQuality = 0.5;
    static constexpr kit::Size kScaledSize{240, 240};

    static bool isBigImage(const Encoder& encoder);
    // The picture to upload: itself, or redrawn at kScaledSize when big.
    static std::shared_ptr<const kit::Image> scaled(const std::shared_ptr<const kit::Image>& picture);
    // The JPEG bytes to upload.
    static kit::Bytes jpeg(const Encoder& encoder);
    static kit::Bytes jpeg(const kit::Image& picture);
};
