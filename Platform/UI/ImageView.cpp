/*
 * Draws an image view's picture and drives its flip-book and cross-fade from the clock. setImage
 * records the outgoing picture and when the fade started, and a delayed run-loop call tagged with
 * a fade number clears it; drawRect blends the two by fadeProgress. startAnimating records a start
 * time and a repeating timer that only asks for redraws and stops once every cycle has played;
 * displayedImage works out the frame from the elapsed time, so the timer never carries a frame
 * index.
 */
#include "UI/ImageView.h"

#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "Graphics/BitmapContext.h"
#include "UI/ContentMode.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Absorbs the rounding of a clock that has run exactly to a frame boundary:
// seconds since 1970 as doubles are exact to about a quarter of a microsecond.
constexpr double kClockToleranceSeconds = 1e-6;

}

std::shared_ptr<ImageView> ImageView::create(const Rect& frame)
{
    return std::make_shared<ImageView>(Token{}, frame);
}

std::shared_ptr<ImageView> ImageView::create(std::shared_ptr<const Image> image)
{
    // A null image gives a zero-sized view at the origin.
    const Size size = image ? image->size() : Size{};
    auto view = create(Rect{Point{}, size});
    view->setImage(std::move(image));
    return view;
}

ImageView::ImageView(Token token, const Rect& frame) : View(token, frame)
{
    // Touches pass through to the views below unless a caller enables interaction.
    setUserInteractionEnabled(false);
}

ImageView::~ImageView()
{
    // Invalidates the repeating timer so the run loop stops firing it for this view.
    if (timer_) {
        timer_->invalidate();
    }
}

void ImageView::setImage(std::shared_ptr<const Image> image, ImageTransition transition)
{
    if (transition == ImageTransition::Fade) {
        // Taken before image_ changes, so the fade starts from whatever showed, even an animation
        // frame or the highlighted image.
        fadingImage_ = displayedImage();
        fadeStart_ = Clock::now();
        // Each fade gets a new number; a callback from an earlier fade finds a newer number and
        // does nothing, so two fades 0.1 s apart end 0.3 s after the second.
        const unsigned fade = ++fadeCount_;
        std::weak_ptr<ImageView> weak = std::static_pointer_cast<ImageView>(shared_from_this());
        RunLoop::main().perform(
            [weak, fade] {
                if (auto view = weak.lock()) {
                    view->endFade(fade);
                }
            },
            kFadeSeconds, Mode::Common);
    } else {
        // Without a fade, any fade in progress stops at once.
        fadingImage_.reset();
    }
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::endFade(unsigned fade)
{
    if (fade == fadeCount_) {
        fadingImage_.reset();
        setNeedsDisplay();
    }
}

double ImageView::fadeProgress(double now) const
{
    if (!fadingImage_) {
        return 1;
    }
    // Linear over kFadeSeconds: 0.15 s into a fade gives 0.5.
    return std::clamp((now - fadeStart_) / kFadeSeconds, 0.0, 1.0);
}

void ImageView::setHighlightedImage(std::shared_ptr<const Image> image)
{
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(std::vector<std::shared_ptr<const Image>> images)
{
    stopAnimating();
    animationImages_ = std::move(images);
}

void ImageView::setAnimationDuration(double seconds)
{
    // Negative durations become 0, which selects the default rate.
    animationDuration_ = std::max(0.0, seconds);
}

void ImageView::setAnimationRepeatCount(int count)
{
    animationRepeatCount_ = std::max(0, count);
}

double ImageView::cycleSeconds() const
{
    if (animationDuration_ > 0) {
        return animationDuration_;
    }
    // With no duration set, 12 images give 12 / 30 = 0.4 s a cycle.
    return double(animationImages_.size()) / kDefaultFramesPerSecond;
}

void ImageView::startAnimating()
{
    if (animationImages_.empty() || isAnimating()) {
        return;
    }
    // Clears a timer left from an animation whose cycles played out before a tick stopped it.
    stopAnimating();
    animationStart_ = Clock::now();
    std::weak_ptr<ImageView> weak = std::static_pointer_cast<ImageView>(shared_from_this());
    // Fires once a frame: 0.4 s over 12 images is every 1/30 s.
    timer_ = Timer::create(cycleSeconds() / double(animationImages_.size()), true, [weak](Timer&) {
        if (auto view = weak.lock()) {
            view->tick();
        }
    });
    RunLoop::main().addTimer(timer_, Mode::Common);
    setNeedsDisplay();
}

void ImageView::stopAnimating()
{
    if (!timer_) {
        return;
    }
    timer_->invalidate();
    timer_.reset();
    setNeedsDisplay();
}

bool ImageView::isAnimating() const
{
    // False once every cycle has played, even before the next tick clears the timer.
    return timer_ != nullptr && !hasPlayedAllCycles();
}

bool ImageView::hasPlayedAllCycles() const
{
    const double elapsed = Clock::now() - animationStart_;
    // A repeat count of 0 never ends; a 0.4 s cycle repeated 3 times ends 1.2 s after the start.
    return animationRepeatCount_ > 0 && elapsed + kClockToleranceSeconds >= cycleSeconds() * animationRepeatCount_;
}

void ImageView::tick()
{
    if (hasPlayedAllCycles()) {
        stopAnimating();
        return;
    }
    setNeedsDisplay();
}

std::shared_ptr<const Image> ImageView::displayedImage() const
{
    if (isAnimating()) {
        const double frameSeconds = cycleSeconds() / double(animationImages_.size());
        const double elapsed = Clock::now() - animationStart_;
        // The tolerance makes a time exactly on a boundary pick the new frame: 0.1 s at 1/30 s a
        // frame gives frame 3, not 2; the modulo wraps into later cycles.
        const auto frame = static_cast<std::size_t>(std::floor((elapsed + kClockToleranceSeconds) / frameSeconds));
        return animationImages_[frame % animationImages_.size()];
    }
    if (highlighted_ && highlightedImage_) {
        return highlightedImage_;
    }
    return image_;
}

Size ImageView::sizeThatFits(Size) const
{
    const auto image = displayedImage();
    return image ? image->size() : Size{};
}

void ImageView::drawRect(GraphicsContext& context, const Rect&)
{
    const auto image = displayedImage();
    const double progress = fadeProgress(Clock::now());
    if (fadingImage_ && progress < 1) {
        // The outgoing picture fades out at 1 − progress while the new one fades in.
        context.drawImage(*fadingImage_, placeContent(contentMode(), fadingImage_->size(), bounds()), 1 - progress);
    }
    if (image) {
        // ScaleToFill and stretchable images fill the bounds; other modes place the image at its
        // own size by the content mode.
        const Rect placed = contentMode() == ContentMode::ScaleToFill || image->isStretchable()
                                ? bounds()
                                : placeContent(contentMode(), image->size(), bounds());
        context.drawImage(*image, placed, progress);
    }
}

}
