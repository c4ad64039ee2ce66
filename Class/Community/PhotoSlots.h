#pragma once

#include "Graphics/Image.h"
#include "Wire/ComposerUpload.h"

#include <array>
#include <memory>

// The composer's three photo slots. A picked picture wider than the mode's
// widest width is redrawn at that width times the screen's scale (its
// proportions kept, at scale 1) when it goes into its slot, so the upload
// later carries no more pixels than the service shows; the slot's button
// then shows a centred 70 × 70 cut of it, and a picture that was narrow
// enough shows whole. Slots keep their index: a post with photos in slots 0
// and 2 sends the parts of slots 0 and 2.
class PhotoSlots {
public:
    static constexpr int kSlotCount = 3;
    static constexpr double kButtonPoints = 70;

    // Puts `picture` into `slot` (0 to 2) and returns what the slot's button
    // shows. Nothing happens for another slot number or no picture.
    std::shared_ptr<const kit::Image> put(int slot, const std::shared_ptr<const kit::Image>& picture,
                                          double widestPoints, double screenScale);
    void clear(int slot);

    bool isFilled(int slot) const;
    int filledCount() const;
    std::shared_ptr<const kit::Image> image(int slot) const;

    // Each filled slot's picture as JPEG by the quality rule, in slot order,
    // empty slots kept empty.
    ComposerUpload::Photos jpegPhotos() const;

private:
    static bool isSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

    std::array<std::shared_ptr<const kit::Image>, kSlotCount> images_;
};
