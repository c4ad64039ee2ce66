#pragma once

#include "Foundation/Timer.h"
#include "Graphics/Image.h"
#include "UI/View.h"

#include <memory>
#include <vector>

// A view that shows an image placed by its content mode, or its highlighted
// image while highlighted. It can also play a list of images as a
// flip-book: animationDuration seconds a cycle (the images' count / 30 when
// 0), animationRepeatCount cycles (0: without end), on the main run loop's
// clock in every mode, so the pictures keep turning while a list is dragged.
// The frame showing is worked out from the clock, so it is right whenever it
// is asked; after the last cycle the view shows its image again.
//
// setImage() with ImageTransition::Fade cross-fades from the old picture to
// the new one over kFadeSeconds; image() is the new one at once.
//
// An image view takes no touches unless asked to; its default content mode
// is ScaleToFill.
namespace kit {

enum class ImageTransition { None, Fade };

class ImageView : public View {
public:
    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kDefaultFramesPerSecond = 30;

    static std::shared_ptr<ImageView> create(const Rect& frame = {});
    // Sized to the image, at the origin.
    static std::shared_ptr<ImageView> create(std::shared_ptr<const Image> image);

    ImageView(Token, const Rect& frame);
    ~ImageView() override;

    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image, ImageTransition transition = ImageTransition::None);
    const std::shared_ptr<const Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<const Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    const std::vector<std::shared_ptr<const Image>>& animationImages() const { return animationImages_; }
    // Stops a running animation.
    void setAnimationImages(std::vector<std::shared_ptr<const Image>> images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds);
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

    // The picture that shows now: the animation's current frame, else the
    // highlighted or the plain image.
    std::shared_ptr<const Image> displayedImage() const;
    // While a fade runs: the picture fading out and how far the fade is (0 to 1).
    std::shared_ptr<const Image> fadingImage() const { return fadingImage_; }
    double fadeProgress(double now) const;

    Size sizeThatFits(Size size) const override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;

private:
    double cycleSeconds() const;
    bool hasPlayedAllCycles() const;
    void tick();
    void endFade(unsigned fade);

    std::shared_ptr<const Image> image_;
    std::shared_ptr<const Image> highlightedImage_;
    bool highlighted_ = false;
    std::vector<std::shared_ptr<const Image>> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    std::shared_ptr<Timer> timer_;
    double animationStart_ = 0;
    std::shared_ptr<const Image> fadingImage_;
    double fadeStart_ = 0;
    unsigned fadeCount_ = 0;
};

}
