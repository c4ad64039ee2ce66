/*
 * The best-quality encoding is always made first, since its size picks the quality; a lower
 * quality costs a second encoding.
 */
#include "Community/JpegQualityRule.h"

kit::Bytes JpegQualityRule::encode(const Encoder& encoder)
{
    kit::Bytes best = encoder(kBestQuality);
    if (best.size() > kLargeBytes)
        return encoder(kLargeQuality);
    if (best.size() > kMediumBytes)
        return encoder(kMediumQuality);
    return best;
}

kit::Bytes JpegQualityRule::encode(const kit::Image& image)
{
    return encode([&image](double quality) { return image.jpegData(quality); });
}
