/*
 * Checks LoadingView's full-window animation and the TablePullToLoadingView footer. Both use the
 * eight loading pictures at 0.8 seconds per cycle. A claim adds one endless animation centred in
 * the screen's window. Each further claim replaces it with a fresh view at the front, and the last
 * claim let go removes it. The view stays in the screen's window while a toast or alert is shown.
 * The footer holds a half-size picture centred on the screen's width, and animates only while it
 * is visible inside a window.
 */
#include "Presentation/LoadingView.h"
#include "Presentation/StatusBar.h"
#include "Presentation/TablePullToLoadingView.h"

#include "UI/AlertView.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The loading pictures are 40 × 40 points.
constexpr double kPictureSide = 40;

class LoadingViewTest : public ScreenTest {
protected:
    // A reference to the shared view, so both tests act on the same instance the claims count
    // against.
    LoadingView& loading = LoadingView::showLoadingView();

    // Counts only direct image-view subviews; the first test uses it to prove a second claim does
    // not leave two animations in the window.
    static long imageViewsIn(const kit::View& view)
    {
        return std::count_if(view.subviews().begin(), view.subviews().end(), [](const auto& subview) {
            return std::dynamic_pointer_cast<kit::ImageView>(subview) != nullptr;
        });
    }
};

TEST_F(LoadingViewTest, AClaimShowsOneCentredEndlessAnimationWhichEachNewClaimPutsInFrontAgain)
{
    LoadingClaim firstClaim = loading.claim();
    const auto first = loading.animationView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->superview(), window);
    // The window is 320 × 568, so its centre is (160, 284) and a 40-point picture sits at origin
    // (140, 264).
    EXPECT_EQ(first->frame(),
              (kit::Rect{160 - kPictureSide / 2, 284 - kPictureSide / 2, kPictureSide, kPictureSide}));
    EXPECT_EQ(first->animationImages().size(), 8u);
    EXPECT_EQ(first->animationImages(), LoadingView::animationImages());
    EXPECT_EQ(first->animationDuration(), 0.8);
    // A repeat count of 0 means the animation never stops, which the 60-second wait below
    // confirms.
    EXPECT_EQ(first->animationRepeatCount(), 0);
    EXPECT_TRUE(first->isAnimating());

    env.fastForwardBy(60);
    EXPECT_TRUE(first->isAnimating());

    // A full-window view added after the first claim would hide the animation unless the next
    // claim brings it forward again.
    window->addSubview(kit::View::create({0, 0, 320, 568}));
    LoadingClaim secondClaim = loading.claim();
    EXPECT_EQ(imageViewsIn(*window), 1);
    EXPECT_NE(loading.animationView(), first);
    EXPECT_EQ(window->subviews().back(), loading.animationView()) << "in front of what came since";
    // The replaced view is stopped and taken out of the window, not just covered.
    EXPECT_FALSE(first->isAnimating());
    EXPECT_EQ(first->superview(), nullptr);

    const auto shown = loading.animationView();
    firstClaim.letGo();
    secondClaim.letGo();
    EXPECT_EQ(loading.animationView(), nullptr);
    // The view shown last is stopped as well as removed once both claims are let go.
    EXPECT_FALSE(shown->isAnimating());
    EXPECT_EQ(imageViewsIn(*window), 0);
}

TEST_F(LoadingViewTest, ClaimedUnderAToastOrAnAlertItStaysInTheScreensWindowWhenThoseGo)
{
    StatusBar::showTipMessageWithStatus("兑换成功", kit::Image::named("icon_yes", 2));
    const auto alert = kit::AlertView::create("兑换确认", "", {}, "取消", {"确定"});
    alert->show();
    // One second lets the alert appear before the claim is taken.
    env.fastForwardBy(1);
    LoadingClaim claim = loading.claim();
    EXPECT_EQ(loading.animationView()->window(), window);

    alert->dismissWithClickedButtonIndex(1, true);
    // Waiting the toast's full showing time lets it go, so the animation is checked after both
    // overlays have left.
    env.fastForwardBy(StatusBar::kShowSeconds);
    EXPECT_EQ(loading.animationView()->window(), window);
    claim.letGo();
    EXPECT_EQ(loading.animationView(), nullptr);
}

class TablePullToLoadingViewTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
};

// The picture's x origin is 160 − 10 = 150 in every case, even in the 200-wide footer, because it
// is centred on the screen's width. Its y origin is half the footer height minus 10: 0 for a
// 20-point footer and 20 for a 60-point one.
TEST_F(TablePullToLoadingViewTest, FooterCentresAHalfSizePictureOnTheScreen)
{
    const struct {
        const char* name;
        std::shared_ptr<TablePullToLoadingView> footer;
        kit::Rect frame;
    } cases[] = {
        {"screen-wide", TablePullToLoadingView::create(), {0, 0, 320, 20}},
        {"narrow", TablePullToLoadingView::create({0, 0, 200, 20}), {0, 0, 200, 20}},
        {"taller", TablePullToLoadingView::create({0, 0, 320, 60}), {0, 0, 320, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.footer->frame(), c.frame);
        ASSERT_EQ(c.footer->subviews().size(), 1u);
        const auto picture = c.footer->animationView();
        EXPECT_EQ(c.footer->subviews().front(), picture);
        EXPECT_EQ(picture->frame(),
                  (kit::Rect{160 - kPictureSide / 4, c.frame.height() / 2 - kPictureSide / 4, kPictureSide / 2,
                             kPictureSide / 2}));
    }
}

TEST_F(TablePullToLoadingViewTest, AnimatesWithoutEndWhileItShows)
{
    // The footer only animates once it is inside a window.
    auto window = kit::Window::create({0, 0, 320, 568});
    window->makeKeyAndVisible();
    auto footer = TablePullToLoadingView::create();
    const auto picture = footer->animationView();
    EXPECT_FALSE(picture->isAnimating());
    window->addSubview(footer);
    const auto images = LoadingView::animationImages();
    ASSERT_EQ(images.size(), 8u);
    EXPECT_EQ(picture->animationDuration(), 0.8);

    // Each picture shows for a tenth of a second, cycle after cycle.
    env.fastForwardBy(0.05);
    EXPECT_EQ(picture->displayedImage(), images[0]);
    env.fastForwardBy(0.3);
    EXPECT_EQ(picture->displayedImage(), images[3]);
    // 800 s is exactly 1000 cycles, so picture 3 shows again. Adding 0.4 s reaches 0.75 s into the
    // cycle, which is picture 7.
    env.fastForwardBy(1000 * 0.8);
    EXPECT_TRUE(picture->isAnimating());
    EXPECT_EQ(picture->displayedImage(), images[3]);
    env.fastForwardBy(0.4);
    EXPECT_EQ(picture->displayedImage(), images[7]);
}

TEST_F(TablePullToLoadingViewTest, StopsWhileHiddenOrOutOfAWindowAndTheIdleScreenAsksForNoRedraw)
{
    auto window = kit::Window::create({0, 0, 320, 568});
    window->makeKeyAndVisible();
    auto footer = TablePullToLoadingView::create();
    window->addSubview(footer);
    const auto picture = footer->animationView();
    ASSERT_TRUE(picture->isAnimating());

    footer->setHidden(true);
    EXPECT_FALSE(picture->isAnimating());
    // No redraw requests over ten hidden seconds shows the stopped animation leaves the screen
    // idle, not just paused on one picture.
    const auto requestsWhileHidden = kit::Screen::main().redrawRequestCount();
    env.fastForwardBy(10);
    EXPECT_EQ(kit::Screen::main().redrawRequestCount(), requestsWhileHidden);

    footer->setHidden(false);
    EXPECT_TRUE(picture->isAnimating());
    footer->removeFromSuperview();
    EXPECT_FALSE(picture->isAnimating());
}

}
