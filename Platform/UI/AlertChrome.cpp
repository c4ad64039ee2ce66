/*
 * Helpers that alerts and action sheets share: a hidden alert-level window whose semi-transparent
 * black background is the backdrop, fades of that window's alpha, and styled buttons whose
 * callback runs on touch up inside.
 */
#include "UI/AlertChrome.h"

#include "UI/Animation.h"

namespace kit {

namespace {

constexpr double kHairlinePoints = 0.5;

}

std::shared_ptr<Window> AlertChrome::makeBackdropWindow()
{
    auto window = Window::create();
    window->setWindowLevel(WindowLevel::Alert);
    window->setBackgroundColor(Color::withWhite(0, kBackdropAlpha));
    return window;
}

void AlertChrome::fadeIn(const std::shared_ptr<Window>& window, TouchesWhileFading touches,
                         std::function<void()> shown)
{
    // Set outside any animation, so the fade always starts from fully transparent whatever alpha
    // the window had.
    Animation::performWithoutAnimation([&] { window->setAlpha(0); });
    window->setHidden(false);
    // AllowUserInteraction lets the window take touches during the fade (Absorbed); without it
    // they go to what lies underneath.
    const auto options = touches == TouchesWhileFading::Absorbed ? AnimationOptions::AllowUserInteraction
                                                                 : AnimationOptions::None;
    Animation::animate(kFadeSeconds, 0, options, [&] { window->setAlpha(1); },
                       [shown = std::move(shown)](bool finished) {
                           // finished is false when the fade was cut short, so `shown` runs only
                           // after a complete fade; an empty `shown` is skipped.
                           if (finished && shown) {
                               shown();
                           }
                       });
}

void AlertChrome::fadeOut(const std::shared_ptr<Window>& window, bool animated, std::function<void()> done)
{
    // Without animation the window is hidden and `done` runs before fadeOut returns.
    if (!animated) {
        window->setHidden(true);
        done();
        return;
    }
    // Touches are turned off at once, so the buttons cannot be tapped again while the window
    // fades.
    window->setUserInteractionEnabled(false);
    // The completion holds the window weakly: the window's own record of the
    // animation holds the completion.
    const std::weak_ptr<Window> weak = window;
    Animation::animate(
        kFadeSeconds, 0, AnimationOptions::None, [&] { window->setAlpha(0); },
        [weak, done = std::move(done)](bool) {
            if (const auto faded = weak.lock()) {
                faded->setHidden(true);
            }
            // `done` runs even when the window is already gone or the fade was interrupted, since
            // the finished flag is ignored.
            done();
        });
}

std::shared_ptr<Button> AlertChrome::makeButton(const std::string& title, ButtonStyle style, const Rect& frame,
                                                std::function<void()> tapped)
{
    auto button = Button::create(frame);
    button->setTitle(title, ControlState::Normal);
    button->setTitleColor(style == ButtonStyle::Destructive ? kDestructiveColor : kButtonColor, ControlState::Normal);
    button->setTitleColor(kDisabledColor, ControlState::Disabled);
    button->setBackgroundColor(Color::clear());
    button->titleLabel()->setFont(style == ButtonStyle::Cancel ? Font::boldSystemFont(kButtonFontSize)
                                                               : Font::systemFont(kButtonFontSize));
    // A 0.5-point line across the top; with interaction off, touches on it reach the button.
    auto hairline = View::create({0, 0, frame.width(), kHairlinePoints});
    hairline->setBackgroundColor(kSeparatorColor);
    hairline->setUserInteractionEnabled(false);
    button->addSubview(hairline);
    button->addAction("tapped", ControlEvents::TouchUpInside, [tapped = std::move(tapped)](Control&) { tapped(); });
    return button;
}

}
