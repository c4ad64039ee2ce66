#pragma once

class ScratchImageView;

// Told by a scratch card after every touch event how much of it has been
// scratched, from 0 to 1 (not a number for a card too small to have tiles).
class ScratchImageViewDelegate {
public:
    virtual ~ScratchImageViewDelegate() = default;
    virtual void mdScratchImageView(ScratchImageView& view, float maskingProgress) = 0;
};
