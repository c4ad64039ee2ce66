#pragma once

#include "Graphics/Image.h"

#include <cstddef>
#include <functional>

// How hard a photo is compressed for an upload: encoded at the best quality
// first; when that is longer than kLargeBytes it is encoded again at
// kLargeQuality, else when it is longer than kMediumBytes at kMediumQuality;
// otherwise the best encoding is sent. So 51,201 to 102,400 bytes give 0.6,
// more give 0.5, and exactly 51,200 keeps 1.0. The encoder is injected so
// that the thresholds can be met to the byte.
class JpegQualityRule {
public:
    using Encoder = std::function<kit::Bytes(double quality)>;

    static constexpr double kBestQuality = 1.0;
    static constexpr std::size_t kMediumBytes = 51200;
    static constexpr double kMediumQuality = 0.6;
    static constexpr std::size_t kLargeBytes = 102400;
    static constexpr double kLargeQuality = 0.5;

    static kit::Bytes encode(const Encoder& encoder);
    static kit::Bytes encode(const kit::Image& image);
};
