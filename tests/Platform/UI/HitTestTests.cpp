/*
 * Checks which view Screen::main().hitTest picks for a point across windows, and what passes a
 * view over: being hidden, near-zero alpha, disabled interaction, lying outside its superview, a
 * running animation, or a transform. The fixture's addCountingButton adds a button whose tap
 * increments a caller's counter, so a real tap can be checked alongside the hit test.
 */
#include "Graphics/Image.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

class HitTestTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();

    std::shared_ptr<Button> addCountingButton(const Rect& frame, int& taps)
    {
        auto button = Button::create(frame);
        // taps is captured by reference and must outlive the button's actions.
        button->addAction("count", ControlEvents::TouchUpInside, [&taps](Control&) { ++taps; });
        window->addSubview(button);
        return button;
    }
};

TEST_F(HitTestTest, TapPassesThroughNonInteractiveOverlayWindowAndImageView)
{
    int taps = 0;
    auto button = addCountingButton({100, 100, 80, 40}, taps);

    // A toast-like window above everything, which lets every touch through,
    // and a loading picture over the button in the main window.
    auto overlay = Window::create();
    // StatusBar level places the overlay above the main window, so it is consulted first.
    overlay->setWindowLevel(WindowLevel::StatusBar);
    overlay->setUserInteractionEnabled(false);
    overlay->addSubview(View::create({0, 0, 320, 568}));
    overlay->setHidden(false);
    auto picture = ImageView::create(Image::withColor(Color::gray()));
    picture->setFrame({90, 90, 100, 60});
    window->addSubview(picture);

    // The non-interactive overlay and the image view covering the button are both passed over.
    EXPECT_EQ(Screen::main().hitTest({140, 120}), button);
    touch.tap(button);
    EXPECT_EQ(taps, 1);

    // Once the overlay takes touches it is what a tap reaches.
    overlay->setUserInteractionEnabled(true);
    // Now the overlay or its full-screen subview answers, so the button's count stays at 1.
    EXPECT_NE(Screen::main().hitTest({140, 120}), button);
    touch.tap({140, 120});
    EXPECT_EQ(taps, 1);
}

TEST_F(HitTestTest, HiddenTransparentAndNonInteractiveViewsTakeNoTouch)
{
    int taps = 0;
    auto button = addCountingButton({0, 0, 100, 100}, taps);
    auto cover = View::create({0, 0, 100, 100});
    window->addSubview(cover);
    EXPECT_EQ(Screen::main().hitTest({50, 50}), cover);

    struct Case {
        const char* name;
        void (*change)(View&);
        bool coverTakesTouch;
    };
    // The alpha threshold lies between 0.009, which is passed over, and 0.01, which still takes
    // the touch.
    const Case cases[] = {
        {"shown", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"alpha 0", [](View& v) { v.setAlpha(0); }, false},
        {"alpha 0.009", [](View& v) { v.setAlpha(0.009); }, false},
        {"alpha 0.01", [](View& v) { v.setAlpha(0.01); }, true},
        {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        // Every case starts from a shown, opaque, interactive cover and applies one change only.
        cover->setHidden(false);
        cover->setAlpha(1);
        cover->setUserInteractionEnabled(true);
        c.change(*cover);
        const auto expected = c.coverTakesTouch ? std::static_pointer_cast<View>(cover) : button;
        EXPECT_EQ(Screen::main().hitTest({50, 50}), expected) << c.name;
    }

    // A hidden window takes nothing: the touch reaches no view at all.
    window->setHidden(true);
    EXPECT_EQ(Screen::main().hitTest({50, 50}), nullptr);
}

TEST_F(HitTestTest, SubviewsOutsideTheirSuperviewAreUnreachable)
{
    auto panel = View::create({0, 0, 100, 100});
    window->addSubview(panel);
    int taps = 0;
    auto button = Button::create({80, 80, 60, 60});
    button->addAction("count", ControlEvents::TouchUpInside, [&taps](Control&) { ++taps; });
    panel->addSubview(button);

    // (90, 90) lies inside both the panel and the button.
    EXPECT_EQ(Screen::main().hitTest({90, 90}), button);
    // The part of the button beyond the panel's edge belongs to the window.
    EXPECT_EQ(Screen::main().hitTest({120, 120}), window);
    touch.tap({120, 120});
    EXPECT_EQ(taps, 0);
}

TEST_F(HitTestTest, ViewsInFlightTakeNoTouchUnlessTheAnimationAllowsIt)
{
    int taps = 0;
    auto button = addCountingButton({0, 0, 100, 100}, taps);
    // While the alpha animation runs the button is skipped and the point reaches the window; after
    // 0.3 seconds it is hit again.
    View::animate(0.3, [&] { button->setAlpha(0.5); });
    EXPECT_EQ(Screen::main().hitTest({50, 50}), window);
    env.fastForwardBy(0.3);
    EXPECT_EQ(Screen::main().hitTest({50, 50}), button);

    // With AllowUserInteraction the button is still hit in mid-flight.
    View::animate(0.3, 0, AnimationOptions::AllowUserInteraction, [&] { button->setAlpha(1); });
    EXPECT_EQ(Screen::main().hitTest({50, 50}), button);
}

TEST_F(HitTestTest, TransformedViewsAreHitWhereTheyShow)
{
    auto view = View::create({100, 100, 100, 100});
    window->addSubview(view);
    // Scaling by 0.5 about the centre (150, 150) shows the view over 125…175, so 110 misses it and
    // 130 hits it.
    view->setTransform(Transform::scale(0.5, 0.5));
    EXPECT_EQ(Screen::main().hitTest({110, 110}), window);
    EXPECT_EQ(Screen::main().hitTest({130, 130}), view);
}

}
}
