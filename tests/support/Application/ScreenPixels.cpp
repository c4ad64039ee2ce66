/*
 * Renders the main screen once per object and counts the pixels in a rectangle of screen points
 * whose colour lies within a per-channel tolerance of a given one. A view's rectangle comes from
 * its bounds' corners converted to the screen. The two static checks build fresh objects, so each
 * sees the screen as it is at that call.
 */
#include "support/Application/ScreenPixels.h"

#include "Presentation/LoadingView.h"
#include "Presentation/StatusBar.h"
#include "Rendering/Renderer.h"
#include "UI/Screen.h"
#include "UI/View.h"

#include <cmath>

namespace {

// A channel may differ by at most `tolerance` out of 255, so 24 lets 255 match 231 but not 230; a
// pixel with zero alpha never counts, whatever its colour.
bool close(kit::Color a, kit::Color b, double tolerance)
{
    constexpr double kChannel = 255;
    return std::abs(a.redUnit() - b.redUnit()) * kChannel <= tolerance &&
           std::abs(a.greenUnit() - b.greenUnit()) * kChannel <= tolerance &&
           std::abs(a.blueUnit() - b.blueUnit()) * kChannel <= tolerance && a.alpha() > 0;
}

}

ScreenPixels::ScreenPixels() : image_(kit::Renderer(kit::Screen::main()).renderImage()) {}

std::size_t ScreenPixels::count(const kit::Rect& screenRect, kit::Color color, double tolerance) const
{
    const double scale = image_->scale();
    const kit::Rect rect = screenRect.standardized();
    std::size_t found = 0;
    // Points become pixels by the image's scale, widened outwards: at scale 2 a rect from y 10.25
    // to 20.25 reads pixel rows 20 through 40.
    for (int y = int(std::floor(rect.minY() * scale)); y < int(std::ceil(rect.maxY() * scale)); ++y) {
        for (int x = int(std::floor(rect.minX() * scale)); x < int(std::ceil(rect.maxX() * scale)); ++x) {
            found += close(image_->pixelAt(x, y), color, tolerance) ? 1 : 0;
        }
    }
    return found;
}

std::size_t ScreenPixels::count(const kit::View& view, kit::Color color, double margin, double tolerance) const
{
    return count(screenFrame(view).insetBy(-margin, -margin), color, tolerance);
}

kit::Rect ScreenPixels::screenFrame(const kit::View& view)
{
    const kit::Rect bounds = view.bounds();
    const kit::Point topLeft = view.convertPointToScreen(bounds.origin);
    const kit::Point bottomRight = view.convertPointToScreen({bounds.maxX(), bounds.maxY()});
    // Standardized so that a conversion that flips an axis still gives a positive width and
    // height.
    return kit::Rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y}.standardized();
}

std::size_t ScreenPixels::loadingAnimationInk()
{
    const auto& animation = LoadingView::showLoadingView().animationView();
    if (!animation)
        return 0;
    const kit::Rect where = screenFrame(*animation);
    // Counting before and after hiding leaves only the animation's own orange, not orange the
    // screen shows there anyway; the view is shown again before returning, and a smaller second
    // count clamps to zero.
    const std::size_t shown = ScreenPixels().count(where, kLoadingOrange);
    animation->setHidden(true);
    const std::size_t without = ScreenPixels().count(where, kLoadingOrange);
    animation->setHidden(false);
    return shown > without ? shown - without : 0;
}

bool ScreenPixels::toastTextDrawn()
{
    constexpr std::size_t kFewPixels = 20;
    const ScreenPixels pixels;
    const kit::Label& text = *StatusBar::sharedView()->stringLabel();
    return pixels.count(text, StatusBar::kBarColor) > kFewPixels &&
           pixels.count(text, kit::Color::white()) > kFewPixels;
}
