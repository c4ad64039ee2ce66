/*
 * Keeps up to three picked pictures by slot index and turns them into the upload's JPEG parts. A
 * picture wider than widestPoints is redrawn at widestPoints times screenScale on the way in. put
 * is the only path that fills a slot and clear empties one. jpegPhotos walks the array in index
 * order, so the parts line up with the slots.
 */
#include "Community/PhotoSlots.h"

#include "Community/JpegQualityRule.h"
#include "LB_Utilities/CompressImage.h"

std::shared_ptr<const kit::Image> PhotoSlots::put(int slot, const std::shared_ptr<const kit::Image>& picture,
                                                  double widestPoints, double screenScale)
{
    if (!isSlot(slot) || !picture)
        return nullptr;
    const kit::Size size = picture->size();
    // A picture no wider than widestPoints is stored as given and returned whole, with no button
    // cut.
    if (size.width <= widestPoints) {
        images_[static_cast<std::size_t>(slot)] = picture;
        return picture;
    }
    // The height keeps the proportions: a 1000 × 800 picture with widestPoints 320 and screenScale
    // 2 becomes 640 × 512.
    const double width = widestPoints * screenScale;
    const double height = size.height * width / size.width;
    auto scaled = CompressImage::imageWithOldImage(picture, {width, height});
    // If redrawing gives nothing, the original is stored so the slot still fills.
    if (!scaled)
        scaled = picture;
    images_[static_cast<std::size_t>(slot)] = scaled;
    // The slot keeps the scaled picture; only the image returned for the button is cut to
    // kButtonPoints square.
    return CompressImage::imageWithCutImage(scaled, {kButtonPoints, kButtonPoints});
}

void PhotoSlots::clear(int slot)
{
    if (isSlot(slot))
        images_[static_cast<std::size_t>(slot)].reset();
}

bool PhotoSlots::isFilled(int slot) const
{
    return isSlot(slot) && images_[static_cast<std::size_t>(slot)] != nullptr;
}

int PhotoSlots::filledCount() const
{
    int count = 0;
    for (const auto& image : images_)
        count += image ? 1 : 0;
    return count;
}

std::shared_ptr<const kit::Image> PhotoSlots::image(int slot) const
{
    return isSlot(slot) ? images_[static_cast<std::size_t>(slot)] : nullptr;
}

ComposerUpload::Photos PhotoSlots::jpegPhotos() const
{
    ComposerUpload::Photos photos;
    for (const auto& image : images_) {
        if (image)
            photos.emplace_back(JpegQualityRule::encode(*image));
        else
            photos.emplace_back(std::nullopt);
    }
    return photos;
}
