#pragma once

#include "Graphics/Geometry.h"
#include "Graphics/Image.h"

#include <memory>

// Scales and cuts pictures: the image-loading forms cut remote photos with it,
// and the composer, the profile and the screenshot upload shrink and cut
// photos before they show or send them. Stateless; any thread may call it.
//
// A target size that is not a positive, finite size, or that would need a
// bitmap of more than kit::Image::kMaxDecodedPixels pixels, makes no bitmap:
// imageWithOldImage() then gives nullptr and imageWithCutImage() the picture
// unchanged. A null picture gives nullptr.
class CompressImage {
public:
    // The picture drawn stretched into a bitmap of exactly `size` points at
    // scale 1 (one pixel per point), not opaque, proportions not kept.
    static std::shared_ptr<const kit::Image> imageWithOldImage(const std::shared_ptr<const kit::Image>& image,
                                                               kit::Size size);

    // The picture itself when it is smaller than `size` in both width and
    // height. Otherwise the picture scaled, proportions kept, to the size's
    // width or height, whichever side differs more, at the screen's scale
    // (kit::Device::current(), so that any thread may ask);
    // when that covers `size`, the centred piece of `size` (at the screen's
    // scale, in pixels) is cut out and returned with the source's scale, so a
    // 100 × 50 picture at scale 1 cut to 70 × 70 on a scale-2 screen gives
    // 140 × 140 pixels, 140 × 140 points. When the scaled picture falls short
    // of `size` on one side it is returned uncut.
    static std::shared_ptr<const kit::Image> imageWithCutImage(const std::shared_ptr<const kit::Image>& image,
                                                               kit::Size size);

    // True when a bitmap of `size` points at `scale` may be made.
    static bool isDrawableSize(kit::Size size, double scale);
};
