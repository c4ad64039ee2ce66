/*
 * Tests MScrollVIew, a paging scroll view built with a frame, a page count and an optional
 * background. The background is sized to the view's frame, and the content is the page count times
 * the width across with zero height. Bounce and content-touch delay are off. Did-scroll,
 * will-begin-dragging and will-begin-decelerating events go to the delegate set through
 * setMsDelegate. Paging must keep working when there is no delegate, or after the delegate's last
 * owner has let it go.
 */
#include "Presentation/MScrollVIew.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Button.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::Point;

// A screen that keeps what its scroll view passes on; runs of did-scroll fold into one entry.
class Screen : public MScrollVIewDelegate {
public:
    // Records the order of delegate calls; consecutive didScroll calls count once, so the expected
    // lists stay stable across frame timing.
    std::vector<std::string> events;

    void scrollViewDidScroll(kit::ScrollView&) override
    {
        if (events.empty() || events.back() != "didScroll") {
            events.push_back("didScroll");
        }
    }
    void scrollViewWillBeginDragging(kit::ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewWillBeginDecelerating(kit::ScrollView&) override { events.push_back("willBeginDecelerating"); }
};

class MScrollVIewTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
    kit::TouchDriver touch;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::shared_ptr<kit::View> background = kit::View::create();
    // Three pages of 320 points give 960 points of content width; the height stays 0.
    std::shared_ptr<MScrollVIew> scroll = MScrollVIew::create({0, 64, 320, 400}, 3, background);
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();

    void SetUp() override { window->addSubview(scroll); }
};

TEST_F(MScrollVIewTest, PagesWithoutBounceOrDelayOverItsBackground)
{
    EXPECT_EQ(scroll->contentSize(), (kit::Size{960, 0}));
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_FALSE(scroll->bounces());
    EXPECT_FALSE(scroll->delaysContentTouches());
    EXPECT_EQ(scroll->backgroundColor(), kit::Color::clear());
    EXPECT_EQ(background->frame(), (kit::Rect{0, 0, 320, 400}));
    EXPECT_EQ(background->superview(), scroll);
    // A null background adds no subview at all.
    EXPECT_EQ(MScrollVIew::create({0, 0, 320, 400}, 2, nullptr)->subviews().size(), 0u);

    // A button in the content is touched at once.
    const auto button = kit::Button::create({20, 20, 100, 40});
    scroll->addSubview(button);
    // With content-touch delay off, the press highlights the button at once, without any wait.
    touch.press(button);
    EXPECT_TRUE(button->isHighlighted());
    touch.release();
}

TEST_F(MScrollVIewTest, PassesScrollEventsToItsScreen)
{
    scroll->setMsDelegate(screen);
    // A 100-point leftward fling settles exactly one page on, at x = 320.
    touch.fling({300, 200}, {200, 200});
    touch.wait(2);
    const std::vector<std::string> expected{"willBeginDragging", "didScroll", "willBeginDecelerating", "didScroll"};
    EXPECT_EQ(screen->events, expected);
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));

    // Zero content height: a vertical drag moves nothing until the screen makes the content taller.
    screen->events.clear();
    // With zero content height and no bounce, a vertical fling moves nothing, so no event reaches
    // the delegate.
    touch.fling({160, 300}, {160, 150});
    touch.wait(2);
    EXPECT_TRUE(screen->events.empty());
    // 401 is one point taller than the 400-point frame, which together with bounce lets a vertical
    // drag begin.
    scroll->setContentSize({960, 401});
    scroll->setBounces(true);
    touch.fling({160, 300}, {160, 150});
    touch.wait(2);
    EXPECT_EQ(screen->events.front(), "willBeginDragging");
}

TEST_F(MScrollVIewTest, WithoutAScreenOrAfterItWentNothingIsPassedOn)
{
    touch.fling({300, 200}, {200, 200});
    touch.wait(2);
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));

    scroll->setMsDelegate(screen);
    screen.reset();
    touch.fling({300, 200}, {200, 200});
    touch.wait(2);
    // The second fling still pages to 640, so losing the delegate stops only the passing on of
    // events, not scrolling.
    EXPECT_EQ(scroll->contentOffset(), (Point{640, 0}));
}

}
