#pragma once

#include "ActivityCentre/Scratch.h"
#include "ActivityCentre/ScratchImageViewDelegate.h"
#include "Graphics/BitmapContext.h"
#include "UI/ImageView.h"

#include <cstdint>
#include <memory>

// The scratch-off layer of a scratch card: an image view that shows its own
// bitmap copy of a cover picture and erases it to transparency where it is
// touched, a disc where a touch begins and a round-capped band along a touch's
// move, so that what lies beneath shows through. A coarse tile matrix
// (Scratch) records what was touched; after every touch event the view tells
// its delegate the share of touched tiles. It knows nothing about prizes.
//
// The bitmap is drawn in its own pixels with the origin at the lower left, y
// upwards. A tile is marked by the lower-left corner of a touch's disc, and a
// move marks the tiles of a diagonal walk from the new point towards the old
// one, one tile on both axes a step: a coarse measure, and the share
// counts tiles, never erased pixels. A cover narrower or lower than one brush
// diameter has no tiles, and its share is not a number, which reaches no
// threshold. Main thread.
class ScratchImageView : public kit::ImageView {
public:
    static constexpr std::uint32_t kDefaultRadiusPixels = 10;

    static std::shared_ptr<ScratchImageView> create(const kit::Rect& frame);
    ScratchImageView(Token token, const kit::Rect& frame);

    // Shows `image`, keeps the brush radius and rebuilds the bitmap and the
    // tiles.
    void setImageRadius(std::shared_ptr<const kit::Image> image, std::uint32_t radius);
    // A different picture rebuilds with the default radius; the picture shown
    // now changes nothing.
    void setImage(std::shared_ptr<const kit::Image> image);
    void initialize();

    float maskingProgress() const;

    bool isCanScratch() const { return isCanScratch_; }
    void setIsCanScratch(bool canScratch) { isCanScratch_ = canScratch; }
    std::shared_ptr<ScratchImageViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScratchImageViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<Scratch>& maskedMatrix() const { return maskedMatrix_; }
    void setMaskedMatrix(std::shared_ptr<Scratch> matrix) { maskedMatrix_ = std::move(matrix); }

    std::uint32_t tilesX() const { return tilesX_; }
    std::uint32_t tilesY() const { return tilesY_; }
    std::int32_t tilesFilled() const { return tilesFilled_; }
    std::uint32_t radius() const { return radius_; }

    void touchesBegan(const kit::Touches& touches) override;
    void touchesMoved(const kit::Touches& touches) override;

    // Erases under the touches, marks their tiles, tells the delegate and
    // returns the bitmap as a picture of scale 1 (nothing before an image).
    std::shared_ptr<const kit::Image> addTouches(const kit::Touches& touches);
    // Points in bitmap pixels, lower-left origin.
    void fillTileWithPoint(kit::Point point);
    void fillTileWithTwoPoints(kit::Point begin, kit::Point end);

private:
    kit::Size bitmapPixelSize() const;
    kit::Point bitmapPointOf(kit::Point locationInView) const;
    void eraseDisc(kit::Point center);
    void eraseBand(kit::Point from, kit::Point to);
    void showTouched(const kit::Touches& touches);

    std::uint32_t tilesX_ = 0;
    std::uint32_t tilesY_ = 0;
    std::int32_t tilesFilled_ = 0;
    std::unique_ptr<kit::BitmapContext> imageContext_;
    std::uint32_t radius_ = kDefaultRadiusPixels;
    bool isCanScratch_ = false;
    std::weak_ptr<ScratchImageViewDelegate> delegate_;
    std::shared_ptr<Scratch> maskedMatrix_;
};
