/*
 * Checks the shared status-bar toast: its geometry, the window it sits in, and how long it stays
 * up on the fake clock. Every test uses the one instance from StatusBar::sharedView. Sizes come
 * from text widths under the fixed-metrics measurer, and bar width and placement follow from them.
 * Timing tests advance the clock in a named run-loop mode, which shows that the dismissal waits
 * while the loop is tracking. Other tests show that a request made while a toast shows is dropped,
 * and that a stale dismissal cannot end a later toast.
 */
#include "Presentation/StatusBar.h"

#include "UI/Screen.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// With the fixed-metrics measurer a Chinese character in 14 points is 14
// points wide, an ASCII character 7, and a line 16.8 (17 when fitted).
constexpr double kLineHeight = 17;

// Shares the toast singleton and two icons loaded at scale 2; later image checks compare the
// label's image pointer against these very icons.
class StatusBarTest : public ScreenTest {
protected:
    std::shared_ptr<StatusBar> toast = StatusBar::sharedView();
    std::shared_ptr<const kit::Image> laba = kit::Image::named("laba", 2);
    std::shared_ptr<const kit::Image> bean = kit::Image::named("tipBean", 2);

    void SetUp() override
    {
        // Stops a test early if an icon failed to load, since a null image compared with a null
        // icon would pass without checking anything.
        ASSERT_NE(laba, nullptr);
        ASSERT_NE(bean, nullptr);
    }

    // The toast's window when it is on the screen.
    static std::shared_ptr<kit::Window> toastWindowOnScreen()
    {
        // Returns the first visible window at status-bar level, or null when none shows; the
        // timing tests take null to mean the toast's window was taken down.
        for (const auto& window : kit::Screen::main().windows()) {
            if (window->windowLevel() == kit::WindowLevel::StatusBar && !window->isHidden()) {
                return window;
            }
        }
        return nullptr;
    }

    static bool shows(const std::shared_ptr<kit::View>& view)
    {
        // True when the view sits in the shared toast's bar, which is how the tests tell whether
        // the coin label and icon belong to the current toast.
        return view->superview() == StatusBar::sharedView()->topBar();
    }
};

TEST_F(StatusBarTest, PlainToastIsTextWidthPlusFortyCentredNearTheBottom)
{
    // Four Chinese characters at 14 points give T = 56, so the bar is 96 wide and x = (320 − 96) /
    // 2 = 112; y is 568 − 88 = 480.
    const std::string text = "兑换成功";  // T = 56
    StatusBar::showTipMessageWithStatus(text, laba);

    EXPECT_TRUE(toast->isShowing());
    const auto window = toastWindowOnScreen();
    ASSERT_NE(window, nullptr);
    // The toast's window must be front-most, must ignore touches and must cover the whole screen,
    // so the bar is centred within it.
    EXPECT_EQ(window, kit::Screen::main().windows().back());
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_EQ(window->frame(), kit::Screen::main().bounds());
    EXPECT_EQ(toast->superview(), window);
    EXPECT_FALSE(toast->isUserInteractionEnabled());

    const auto bar = toast->topBar();
    EXPECT_EQ(bar->superview(), window);
    EXPECT_EQ(bar->frame(), (kit::Rect{(320 - 96) / 2.0, 568 - 88, 56 + 40, 30}));
    EXPECT_EQ(bar->backgroundColor(), kit::Color::rgb(20, 20, 20));
    EXPECT_EQ(bar->cornerRadius(), 2.5);
    // A 15-high icon in a 30-high bar sits at y 7.5; the label starts at 30, which is 5 past the
    // icon's right edge, so the bar's extra 40 is that 30 plus 10 on the right.
    EXPECT_EQ(toast->topImageView()->frame(), (kit::Rect{10, 7.5, 15, 15}));
    EXPECT_EQ(toast->topImageView()->image(), laba);
    EXPECT_EQ(toast->stringLabel()->frame(), (kit::Rect{30, 6, 56, kLineHeight}));
    EXPECT_EQ(toast->stringLabel()->text(), text);
    EXPECT_EQ(toast->stringLabel()->textColor(), kit::Color::white());
    EXPECT_EQ(toast->stringLabel()->font(), kit::Font::systemFont(14));
    EXPECT_EQ(toast->stringLabel()->textAlignment(), kit::TextAlignment::Center);
}

TEST_F(StatusBarTest, CoinToastIsBothTextsPlusSixtySeven)
{
    // T = 56 and C = 14 (two ASCII characters of 7 each): 56 + 14 + 67 = 137 wide, so x = (320 −
    // 137) / 2 = 91.5.
    StatusBar::showTipMessageWithStatus("分享成功", laba, "+5", bean);  // T = 56, C = 14

    EXPECT_EQ(toast->topBar()->frame(), (kit::Rect{(320 - 137) / 2.0, 480, 56 + 14 + 67, 30}));
    EXPECT_EQ(toast->stringLabel()->frame(), (kit::Rect{30, 6, 56, kLineHeight}));
    // The coin label starts at 30 + 56 + 5 = 91 and its icon at 91 + 14 + 5 = 110; 110 + 17 + 10 =
    // 137 is the bar's width.
    EXPECT_EQ(toast->coinLabel()->frame(), (kit::Rect{91, 6, 14, kLineHeight}));
    EXPECT_EQ(toast->coinLabel()->text(), "+5");
    EXPECT_EQ(toast->coinLabel()->textColor(), kit::Color::rgb(255, 170, 25));
    EXPECT_EQ(toast->coinImageView()->frame(), (kit::Rect{110, 5, 17, 17}));
    EXPECT_EQ(toast->coinImageView()->image(), bean);
}

TEST_F(StatusBarTest, PlacementIgnoresThePositionAndTheScreenDecidesIt)
{
    // On a 480-high screen the bar sits at 480 − 88 = 392 whatever position is passed; six
    // characters give T = 84 and a width of 124.
    kit::Screen::main().configure({320, 480}, 2);
    for (const auto position : {StatusBar::TipPosition::Bottom, StatusBar::TipPosition::Top}) {
        StatusBar::showTipMessageWithStatus("请输入手机号", laba, position);  // T = 84
        EXPECT_EQ(toast->topBar()->frame(), (kit::Rect{(320 - 124) / 2.0, 480 - 88, 124, 30}));
        // Dismissing between positions lets the next show take effect, since a request made while
        // a toast shows is dropped.
        toast->dismiss();
    }
}

TEST_F(StatusBarTest, LongTextIsMeasuredOnOneLineWithinTheScreen)
{
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text += "网";
    }
    // Thirty characters are capped at the screen's width, so the bar is 308 + 40 = 348 wide, wider
    // than the screen, and starts at (320 − 348) / 2 = −14.
    StatusBar::showTipMessageWithStatus(text, laba);
    // 22 characters (308 points) fit in the screen's 320 points.
    EXPECT_EQ(toast->stringLabel()->frame(), (kit::Rect{30, 6, 308, kLineHeight}));
    EXPECT_EQ(toast->topBar()->frame(), (kit::Rect{-14, 480, 348, 30}));
}

TEST_F(StatusBarTest, EndsAtTwoSecondsOfDefaultModeTime)
{
    // Each case shows a toast, advances the clock in one run-loop mode, and checks that the
    // toast's flag and its window agree on whether it is still up.
    const struct {
        double seconds;
        kit::Mode mode;
        bool showing;
    } cases[] = {
        {1.99, kit::Mode::Default, true},
        {2.0, kit::Mode::Default, false},
        // While a list is dragged the loop tracks and the toast waits.
        {3.0, kit::Mode::Tracking, true},
        {60.0, kit::Mode::Tracking, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        StatusBar::showTipMessageWithStatus("网络不给力", laba);
        // At 1.99 s the dismissal is still pending and at exactly 2.0 it has run; in tracking mode
        // the due timer is held back even 58 s past due.
        env.fastForwardBy(c.seconds, c.mode);
        EXPECT_EQ(toast->isShowing(), c.showing);
        EXPECT_EQ(toastWindowOnScreen() != nullptr, c.showing);

        // Back in the default mode the overdue dismissal runs at once.
        env.runUntilIdle(kit::Mode::Default);
        // After this step no toast or toast window remains, which the next case needs because a
        // show while one is up is dropped.
        env.fastForwardBy(0.1);
        EXPECT_FALSE(toast->isShowing());
        EXPECT_EQ(toastWindowOnScreen(), nullptr);
    }
}

TEST_F(StatusBarTest, ToastAskedForWhileOneShowsIsDropped)
{
    StatusBar::showTipMessageWithStatus("兑换成功", laba, "+5", bean);
    // One second in, the first toast is still up, so this plain request is ignored and the bar
    // keeps the first text and its coin pieces.
    env.fastForwardBy(1.0);
    StatusBar::showTipMessageWithStatus("网络不给力", laba);
    EXPECT_EQ(toast->stringLabel()->text(), "兑换成功");
    const auto coinLabel = toast->coinLabel();
    const auto coinIcon = toast->coinImageView();
    EXPECT_TRUE(shows(coinLabel));
    EXPECT_TRUE(shows(coinIcon));

    // The first toast keeps its own two seconds; the second never comes.
    env.fastForwardBy(1.0);
    // The first toast ends 2.0 s after its start; the extra 5 s shows that nothing was queued
    // behind it.
    EXPECT_FALSE(toast->isShowing());
    env.fastForwardBy(5.0);
    EXPECT_FALSE(toast->isShowing());

    // Once it has ended, a plain toast shows without the coin pieces.
    StatusBar::showTipMessageWithStatus("网络不给力", laba);
    EXPECT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->stringLabel()->text(), "网络不给力");
    EXPECT_TRUE(shows(toast->stringLabel()));
    // The coin label and icon captured from the earlier toast are detached from the bar, not left
    // in it.
    EXPECT_EQ(coinLabel->superview(), nullptr);
    EXPECT_EQ(coinIcon->superview(), nullptr);
}

TEST_F(StatusBarTest, EarlierDismissalDoesNotCutTheNextToastShort)
{
    StatusBar::showTipMessageWithStatus("兑换成功", laba);
    // The first toast, shown at 0, is dismissed by hand at 1.5 and a second one is shown at once;
    // the first toast's timer, due at 2.0, must not end the second.
    env.fastForwardBy(1.5);
    toast->dismiss();
    StatusBar::showTipMessageWithStatus("网络不给力", laba);

    // The first toast's dismissal falls due now; the second toast stays.
    env.fastForwardBy(1.0);
    EXPECT_TRUE(toast->isShowing());
    // The second toast ends at 1.5 + 2 = 3.5, two seconds after its own start.
    env.fastForwardBy(1.0);
    EXPECT_FALSE(toast->isShowing());
}

}
