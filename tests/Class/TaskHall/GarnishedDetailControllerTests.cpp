/*
 * Checks the detail screen pushed from a featured card: its layout under the top bar, and what its
 * action button does for each kind of card. Each test pushes one screen through openCard onto a
 * navigation controller shown by ScreenTest. It then taps with the touch driver and reads the
 * opened URLs, the toast, the alert and the service's request count.
 */
#include "TaskHall/GarnishedDetailController.h"

#include "Presentation/StatusBar.h"
#include "TaskHall/Guise.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GarnishedDetailControllerTest : public ScreenTest {
protected:
    std::shared_ptr<kit::NavigationController> navigation = show(kit::ViewController::create());

    // Pushes the detail of the card shown for `flag`, as the task hall does.
    std::shared_ptr<GarnishedDetailController> openCard(const char* flag)
    {
        kit::Value body = kit::Value::dictionary();
        body.set(flag, 1);
        const auto cards = Guise::featuredCardsForFlags(body);
        EXPECT_EQ(cards.size(), 1u);
        auto screen = GarnishedDetailController::initWithGuise(cards.front());
        navigation->pushViewController(screen, true);
        touch.wait(1.0);
        return screen;
    }
};

// On the 320-point screen, 7-point margins leave a width of 306 for both the text and the 44-high
// button. Each sits 7 points below the view above it.
TEST_F(GarnishedDetailControllerTest, ShowsTheCardTextUnderTheTopBarAndTheButtonUnderTheText)
{
    const auto screen = openCard("Dc");

    const auto& text = screen->contentLab();
    EXPECT_EQ(text->text(), screen->guise()->guise_subContentStr());
    EXPECT_EQ(text->frame().origin.x, 7);
    EXPECT_EQ(text->frame().origin.y, screen->headView()->frame().maxY() + 7);
    EXPECT_EQ(text->frame().width(), 320 - 14);
    EXPECT_GT(text->frame().height(), 0);
    const auto& button = screen->actionButton();
    EXPECT_EQ(button->frame(), (kit::Rect{7, text->frame().maxY() + 7, 320 - 14, 44}));
    EXPECT_EQ(button->currentTitle(), "我要参与");
}

// The page opens outside the app: the screen stays on top and the service receives no request.
TEST_F(GarnishedDetailControllerTest, AdvertisementButtonOpensTheServiceWebSitePageInTheBrowser)
{
    const auto screen = openCard("Fl");
    ASSERT_EQ(screen->actionButton()->currentTitle(), "我要看广告");

    touch.tap(screen->actionButton());

    const auto opened = kit::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), "http://127.0.0.1:" + std::to_string(service.port()) + "/ios_ad.html");
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(service.requestCount(), 0u);
}

// The tap shows the toast and nothing else: no URL is opened and no request is sent.
TEST_F(GarnishedDetailControllerTest, ApprenticeButtonOnlyShowsTheToast)
{
    const auto screen = openCard("Qd");
    ASSERT_EQ(screen->actionButton()->currentTitle(), "我要收学徒");

    touch.tap(screen->actionButton());

    const auto toast = StatusBar::sharedView();
    EXPECT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->stringLabel()->text(), "金豆不足，请先赚取金豆再收学徒！");
    EXPECT_TRUE(kit::Application::shared().openedURLs().empty());
    EXPECT_EQ(service.requestCount(), 0u);
}

// Two rounds check that the alert appears again after it is dismissed. Waiting after the button
// tap lets the alert close before visibleAlert is read.
TEST_F(GarnishedDetailControllerTest, SignInButtonShowsTheLocalAlertEachTimeAndSendsNothing)
{
    const auto screen = openCard("Sd");
    ASSERT_EQ(screen->actionButton()->currentTitle(), "立即签到");

    for (int time = 0; time < 2; ++time) {
        touch.tap(screen->actionButton());
        env.runUntilIdle();
        const auto alert = kit::AlertView::visibleAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "温馨提示");
        EXPECT_EQ(alert->message(), "恭喜你获取3000金豆奖励");
        EXPECT_EQ(alert->numberOfButtons(), 1);
        ASSERT_TRUE(touch.tapAlertButton("我知道了"));
        touch.wait(1.0);
        EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);
    }
    EXPECT_TRUE(kit::Application::shared().openedURLs().empty());
    EXPECT_EQ(service.requestCount(), 0u);
}

// Popping leaves only the root controller that the fixture created.
TEST_F(GarnishedDetailControllerTest, BackButtonPopsTheScreen)
{
    const auto screen = openCard("Xt");
    ASSERT_NE(screen->headView()->leftBtn(), nullptr);

    touch.tap(screen->headView()->leftBtn());
    touch.wait(1.0);

    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}
