#include "Presentation/LoadingView.h"
#include "Presentation/StatusBar.h"

#include "UI/Button.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

namespace {

// The toast and the loading animation lie over the screen but never take a
// touch: a tap on either reaches the button beneath.
class OverlayTouchTest : public ScreenTest {
protected:
    int taps = 0;

    std::shared_ptr<kit::Button> addButton(const kit::Rect& frame)
    {
        auto button = kit::Button::create(frame);
        button->addAction("tap", kit::ControlEvents::TouchUpInside, [this](kit::Control&) { ++taps; });
        window->addSubview(button);
        return button;
    }
};

TEST_F(OverlayTouchTest, TapsPassThroughTheToastAndTheLoadingAnimation)
{
    // One button under the toast's bar, one under the loading picture.
    auto underToast = addButton({0, 460, 320, 70});
    auto underLoading = addButton({60, 234, 200, 100});

    StatusBar::showTipMessageWithStatus("兑换成功", kit::Image::named("icon_yes", 2));
    LoadingClaim claim = LoadingView::showLoadingView().claim();
    const auto bar = StatusBar::sharedView()->topBar();
    const auto picture = LoadingView::showLoadingView().animationView();
    ASSERT_FALSE(bar->isHidden());
    ASSERT_EQ(picture->window(), window) << "the animation lies in the application's window, under the toast's";

    const kit::Point onBar = kit::TouchDriver::centerOf(*bar);
    const kit::Point onPicture = kit::TouchDriver::centerOf(*picture);
    EXPECT_EQ(kit::Screen::main().hitTest(onBar), underToast);
    EXPECT_EQ(kit::Screen::main().hitTest(onPicture), underLoading);
    touch.tap(onBar);
    touch.tap(onPicture);
    EXPECT_EQ(taps, 2);

    // Without the toast the animation, claimed again, still lets the tap
    // through.
    StatusBar::sharedView()->dismiss();
    claim = LoadingView::showLoadingView().claim();
    ASSERT_EQ(LoadingView::showLoadingView().animationView()->window(), window);
    touch.tap(onPicture);
    EXPECT_EQ(taps, 3);
}

}
