/*
 * Resizes and centre-crops pictures. Both public operations first pass their target sizes through
 * isDrawableSize(), which guards against sizes that cannot become a bitmap. imageWithOldImage()
 * simply stretches the picture at scale 1. imageWithCutImage() scales the picture, keeping
 * proportions, at the screen's scale, then crops the centred piece in pixels and rewraps it at the
 * source's scale. At each step that cannot go on, it hands back the best picture it has so far.
 */
#include "LB_Utilities/CompressImage.h"

#include "Device/Device.h"

#include <cmath>

bool CompressImage::isDrawableSize(kit::Size size, double scale)
{
    // Non-finite, empty and non-positive inputs are refused before any arithmetic, so NaN never
    // reaches the comparison.
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || !std::isfinite(scale) || size.isEmpty() ||
        scale <= 0) {
        return false;
    }
    // Each side is rounded up, because bitmap sides are whole pixels: 100.2 × 50 at scale 2 costs
    // 201 × 100 = 20100 pixels.
    const double pixels = std::ceil(size.width * scale) * std::ceil(size.height * scale);
    return pixels <= double(kit::Image::kMaxDecodedPixels);
}

std::shared_ptr<const kit::Image> CompressImage::imageWithOldImage(const std::shared_ptr<const kit::Image>& image,
                                                                   kit::Size size)
{
    constexpr double kScale = 1;
    if (!image || !isDrawableSize(size, kScale)) {
        return nullptr;
    }
    return image->scaledTo(size, kScale);
}

std::shared_ptr<const kit::Image> CompressImage::imageWithCutImage(const std::shared_ptr<const kit::Image>& image,
                                                                   kit::Size size)
{
    if (!image) {
        return nullptr;
    }
    const kit::Size source = image->size();
    // Both sides must be strictly smaller; a picture as wide as the target still gets scaled.
    if (source.width < size.width && source.height < size.height) {
        return image;
    }
    // The fitted side is the one with the larger excess: a 100 × 50 source against 70 × 70 has a
    // width excess of 30 and a height excess of −20, so it is fitted to the height, giving 140 ×
    // 70.
    const kit::Size scaled = (source.height - size.height) > (source.width - size.width)
                                 ? kit::Size{size.width, source.height * size.width / source.width}
                                 : kit::Size{source.width * size.height / source.height, size.height};
    const double scale = kit::Device::current().screenScale();
    // Both the scaled picture and the cut piece become bitmaps at this scale, so both must pass.
    if (!isDrawableSize(scaled, scale) || !isDrawableSize(size, scale)) {
        return image;
    }
    auto scaledImage = image->scaledTo(scaled, scale);
    if (scaled.height < size.height || scaled.width < size.width) {
        return scaledImage;
    }
    // Whole-pixel corners, so that the piece is exactly the size's pixels
    // even when the scaled side is fractional.
    const kit::Rect piece(std::floor((scaled.width - size.width) / 2 * scale),
                          std::floor((scaled.height - size.height) / 2 * scale), std::round(size.width * scale),
                          std::round(size.height * scale));
    auto cut = scaledImage->cropped(piece);
    if (!cut) {
        return scaledImage;
    }
    return kit::Image::fromSurface(cut->surface(), image->scale());
}
