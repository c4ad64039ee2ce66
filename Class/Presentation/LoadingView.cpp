/*
 * Keeps the shared animation view and weak pointers to every claim's hold. claim() adds a hold and
 * rebuilds the view in the current front window, and claimLetGo() prunes the holds no longer held
 * and removes the view when none remain. resetShared() clears every hold without calling back.
 */
#include "Presentation/LoadingView.h"

#include "Presentation/ScreenMetrics.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <algorithm>

namespace {

// "loadingView1.png" to "loadingView8.png".
std::string frameName(int number)
{
    return "loadingView" + std::to_string(number) + ".png";
}

// The front-most of the application's own windows that shows. The windows
// above them (an alert's, the toast's) come and go: an animation put there
// would leave with them, long before its reply, as one started by an alert's
// button would with the closing alert.
std::shared_ptr<kit::Window> screenWindow()
{
    const auto windows = kit::Screen::main().windows();
    // Searches from the back of the list, so the last matching window wins.
    const auto shown = std::find_if(windows.rbegin(), windows.rend(), [](const std::shared_ptr<kit::Window>& window) {
        return !window->isHidden() && window->windowLevel() == kit::WindowLevel::Normal;
    });
    return shown == windows.rend() ? nullptr : *shown;
}

}

LoadingView& LoadingView::showLoadingView()
{
    static LoadingView shared;
    return shared;
}

std::vector<std::shared_ptr<const kit::Image>> LoadingView::animationImages()
{
    const double scale = kit::Screen::main().scale();
    std::vector<std::shared_ptr<const kit::Image>> images;
    for (int number = 1; number <= kFrameCount; ++number) {
        // A missing picture is skipped, so fewer than kFrameCount images, or none, can come back.
        if (auto image = kit::Image::named(frameName(number), scale)) {
            images.push_back(std::move(image));
        }
    }
    return images;
}

LoadingClaim LoadingView::claim()
{
    auto hold = std::make_shared<LoadingClaim::Hold>(LoadingClaim::Hold{.animation = self_});
    claims_.push_back(hold);
    actViewStartAnimation();
    return LoadingClaim(std::move(hold));
}

int LoadingView::heldClaims() const
{
    return int(std::count_if(claims_.begin(), claims_.end(),
                             [](const auto& claim) { return LoadingClaim::isHeld(claim); }));
}

void LoadingView::claimLetGo()
{
    // Holds whose claims have ended are dropped too, since isHeld() is false for an expired
    // pointer.
    std::erase_if(claims_, [](const auto& claim) { return !LoadingClaim::isHeld(claim); });
    if (claims_.empty())
        actViewStopAnimation();
}

void LoadingView::resetShared()
{
    auto& shared = showLoadingView();
    // Flags are cleared here rather than through LoadingClaim::letGo(), which would call
    // claimLetGo() and change claims_ during this loop.
    for (const auto& claim : shared.claims_) {
        if (const auto hold = claim.lock())
            hold->isHeld = false;
    }
    shared.claims_.clear();
    shared.actViewStopAnimation();
}

void LoadingView::actViewStartAnimation()
{
    if (animationView_) {
        actViewStopAnimation();
    }
    const auto images = animationImages();
    // With no pictures the view is zero-sized at the screen's centre.
    const kit::Size pictureSize = images.empty() ? kit::Size{} : images.front()->size();
    // For example a 60-point-wide picture on a 376-point screen starts at 188 - 30 = 158.
    auto view = kit::ImageView::create(kit::Rect{ScreenMetrics::screenWidth() / 2 - pictureSize.width / 2,
                                                 ScreenMetrics::screenHeight() / 2 - pictureSize.height / 2,
                                                 pictureSize.width, pictureSize.height});
    view->setAnimationImages(images);
    view->setAnimationDuration(kCycleSeconds);
    view->setAnimationRepeatCount(0);
    animationView_ = view;
    // Without a shown normal window the view is still kept and started, only attached nowhere.
    if (auto window = screenWindow()) {
        window->addSubview(view);
    }
    view->startAnimating();
}

void LoadingView::actViewStopAnimation()
{
    if (!animationView_) {
        return;
    }
    animationView_->stopAnimating();
    animationView_->removeFromSuperview();
    animationView_.reset();
}
