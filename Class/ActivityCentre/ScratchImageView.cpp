/*
 * Turns a cover picture into an erasable bitmap and records scratching on a coarse tile grid.
 * initialize copies the image into a flipped bitmap context whose Clear blend mode erases
 * everything drawn, then sizes the grid at one tile per brush diameter. Every touch event goes
 * through addTouches. It maps view points to bitmap pixels, erases there, marks tiles, reports the
 * touched share to the delegate and hands back a fresh image, which showTouched puts on screen
 * without rebuilding. Tile counts, the fill count and the matrix are reset together in initialize,
 * so they always describe the current image.
 */
#include "ActivityCentre/ScratchImageView.h"

#include "Graphics/Path.h"
#include "UI/Touch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The number of whole tiles of one brush diameter in `pixels`; none for a
// brush of no size, whose quotient would not be a number of tiles at all.
std::uint32_t tilesAcross(double pixels, std::uint32_t radius)
{
    // With a zero radius the diameter is zero and the quotient would be infinite, so no tiles are
    // made.
    if (radius == 0)
        return 0;
    // Whole tiles only; for example, 300 pixels with radius 10 give floor(300 / 20) = 15.
    const double tiles = std::floor(pixels / (2.0 * radius));
    // Written as a negated comparison, so a NaN width also gives zero tiles.
    if (!(tiles >= 1))
        return 0;
    // Clamped before the cast, because converting a double past the uint32 range is undefined.
    return static_cast<std::uint32_t>(std::min(tiles, double{std::numeric_limits<std::uint32_t>::max()}));
}

bool isFinite(kit::Point point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// Whether `value` lies beyond `end` in the direction of `step`.
bool hasPassed(double value, double end, double step)
{
    // Lets the walk below use one test for both directions of travel.
    return step > 0 ? value > end : value < end;
}

}

std::shared_ptr<ScratchImageView> ScratchImageView::create(const kit::Rect& frame)
{
    return std::make_shared<ScratchImageView>(Token{}, frame);
}

ScratchImageView::ScratchImageView(Token token, const kit::Rect& frame) : kit::ImageView(token, frame) {}

void ScratchImageView::setImageRadius(std::shared_ptr<const kit::Image> image, std::uint32_t radius)
{
    kit::ImageView::setImage(std::move(image));
    radius_ = radius;
    initialize();
}

void ScratchImageView::setImage(std::shared_ptr<const kit::Image> image)
{
    // Compares pointers, so handing over the picture already shown keeps the scratches and the
    // tile counts.
    if (image == kit::ImageView::image())
        return;
    setImageRadius(std::move(image), kDefaultRadiusPixels);
}

kit::Size ScratchImageView::bitmapPixelSize() const
{
    const auto& shown = image();
    if (!shown)
        return {};
    // Returns pixels, not points; for example, a 150 × 75 point image at scale 2 gives 300 × 150.
    return {shown->size().width * shown->scale(), shown->size().height * shown->scale()};
}

void ScratchImageView::initialize()
{
    setUserInteractionEnabled(true);
    // The fill count is reset on every rebuild, including the case with no image, so the touched
    // share always starts again from zero.
    tilesFilled_ = 0;
    if (!image()) {
        tilesX_ = 0;
        tilesY_ = 0;
        maskedMatrix_.reset();
        imageContext_.reset();
        return;
    }
    const kit::Size pixels = bitmapPixelSize();
    // The context needs whole pixels, while the image is still drawn over its exact pixel extent.
    const kit::Size bitmapSize{std::floor(pixels.width), std::floor(pixels.height)};
    imageContext_ = std::make_unique<kit::BitmapContext>(bitmapSize, 1.0);
    imageContext_->drawImage(*image(), {0, 0, pixels.width, pixels.height});
    // From here on the bitmap is addressed with its origin at the lower left,
    // y upwards, and every fill and stroke erases what it covers.
    imageContext_->translate(0, bitmapSize.height);
    imageContext_->scaleBy(1, -1);
    // From here on, the colour of any fill or stroke no longer matters; only the covered area is
    // cleared.
    imageContext_->setBlendMode(kit::BlendMode::Clear);
    tilesX_ = tilesAcross(pixels.width, radius_);
    tilesY_ = tilesAcross(pixels.height, radius_);
    // A fresh matrix replaces any one set through setMaskedMatrix.
    maskedMatrix_ = Scratch::createWithMaxXMaxY(tilesX_, tilesY_);
}

float ScratchImageView::maskingProgress() const
{
    const std::uint32_t tiles = tilesX_ * tilesY_;
    // Divides in double and narrows to float only for the delegate; zero tiles give 0 / 0.
    return static_cast<float>(static_cast<double>(tilesFilled_) / static_cast<double>(tiles));
}

kit::Point ScratchImageView::bitmapPointOf(kit::Point locationInView) const
{
    const kit::Size pixels = bitmapPixelSize();
    const kit::Size viewSize = bounds().size;
    // Scales each axis and flips y. For example, a 300 × 150 point view over a 600 × 300 bitmap
    // maps the touch (30, 20) to (60, 260).
    return {locationInView.x * pixels.width / viewSize.width,
            (viewSize.height - locationInView.y) * pixels.height / viewSize.height};
}

void ScratchImageView::eraseDisc(kit::Point center)
{
    const double diameter = 2.0 * radius_;
    kit::Path disc;
    // The bounding square is centred on the touch, one diameter wide.
    disc.addEllipse({center.x - radius_, center.y - radius_, diameter, diameter});
    imageContext_->fillPath(disc, kit::Color::clear());
}

void ScratchImageView::eraseBand(kit::Point from, kit::Point to)
{
    kit::Path band;
    band.moveTo(from).lineTo(to);
    // The line width is one brush diameter and the caps are round, so the band joins smoothly onto
    // the discs at either end.
    imageContext_->strokePath(band, kit::Color::rgb(255, 255, 0),
                              {.lineWidth = 2.0 * radius_, .cap = kit::LineCap::Round, .join = kit::LineJoin::Miter, .dashes = {}, .dashPhase = 0});
}

std::shared_ptr<const kit::Image> ScratchImageView::addTouches(const kit::Touches& touches)
{
    // An empty bounds size would make bitmapPointOf divide by zero, and without a context there is
    // nothing to erase.
    if (isCanScratch_ && imageContext_ && !bounds().size.isEmpty()) {
        for (const auto& touch : touches) {
            const kit::Point point = bitmapPointOf(touch->locationInView(this));
            // Only Began and Moved erase; ended or cancelled touches change nothing.
            if (touch->phase() == kit::TouchPhase::Began) {
                eraseDisc(point);
                // Marks the tile under the disc's lower-left corner, not under its centre.
                fillTileWithPoint({point.x - radius_, point.y - radius_});
            } else if (touch->phase() == kit::TouchPhase::Moved) {
                const kit::Point previous = bitmapPointOf(touch->previousLocationInView(this));
                eraseBand(previous, point);
                // The walk runs from the new point back to the old one.
                fillTileWithTwoPoints(point, previous);
            }
        }
    }
    // The delegate hears the share even when scratching is off or nothing was erased.
    if (auto listener = delegate())
        listener->mdScratchImageView(*this, maskingProgress());
    if (!imageContext_)
        return nullptr;
    return imageContext_->makeImage();
}

void ScratchImageView::showTouched(const kit::Touches& touches)
{
    // The base view's own setter: the bitmap is shown, not rebuilt from.
    if (auto scratched = addTouches(touches))
        kit::ImageView::setImage(std::move(scratched));
}

void ScratchImageView::touchesBegan(const kit::Touches& touches)
{
    showTouched(touches);
}

void ScratchImageView::touchesMoved(const kit::Touches& touches)
{
    showTouched(touches);
}

// Takes bitmap pixels with a lower-left origin and counts a tile only the first time it is marked.
void ScratchImageView::fillTileWithPoint(kit::Point point)
{
    if (!maskedMatrix_)
        return;
    const kit::Size pixels = bitmapPixelSize();
    // Clamping keeps the tile index inside the grid; a corner point left of the bitmap becomes
    // column 0.
    const double x = std::max(0.0, std::min(point.x, pixels.width - 1));
    const double y = std::max(0.0, std::min(point.y, pixels.height - 1));
    // For example, x = 299 on a 300-pixel bitmap with 15 tiles gives 299 × 15 / 300 = 14.95, which
    // truncates to tile 14.
    const auto tileX = static_cast<std::uint32_t>((x * tilesX_) / pixels.width);
    const auto tileY = static_cast<std::uint32_t>((y * tilesY_) / pixels.height);
    // A tile already marked, or one read as touched, leaves tilesFilled_ unchanged, so repeated
    // strokes do not inflate the share.
    if (maskedMatrix_->valueForCoordinates(tileX, tileY) != Scratch::kUntouched)
        return;
    maskedMatrix_->setValueForCoordinates(Scratch::kTouched, tileX, tileY);
    ++tilesFilled_;
}

void ScratchImageView::fillTileWithTwoPoints(kit::Point begin, kit::Point end)
{
    // No tiles would mean a zero step and a loop that never ends; a non-finite point could never
    // be passed either.
    if (tilesX_ == 0 || tilesY_ == 0 || !isFinite(begin) || !isFinite(end))
        return;
    const kit::Size pixels = bitmapPixelSize();
    // Each step moves one tile on both axes at once, so the walk follows a diagonal rather than
    // the stroke's own slope.
    const double stepX = (begin.x < end.x ? 1.0 : -1.0) * pixels.width / tilesX_;
    const double stepY = (begin.y < end.y ? 1.0 : -1.0) * pixels.height / tilesY_;
    kit::Point point = begin;
    // Stops as soon as either axis passes its end. For example, from (0, 0) towards (45, 10) with
    // 20-pixel steps, only (0, 0) is marked before (20, 20) passes on y.
    while (!hasPassed(point.x, end.x, stepX) && !hasPassed(point.y, end.y, stepY)) {
        fillTileWithPoint(point);
        point.x += stepX;
        point.y += stepY;
    }
    // The end is always marked, even when the loop stopped short of it.
    fillTileWithPoint(end);
}
