/*
 * Exercises the scroll view with simulated touches on a virtual clock: drags, flings, deceleration
 * and bounce, animated scrolling, paging, nesting, delayed touches to content, and the run-loop
 * tracking mode held during a gesture. CallLog records delegate calls so tests can compare the
 * order of callbacks, and it keeps every reported offset for tests that look at the shape of a
 * motion. The fixture puts a 320 by 400 view over content 2000 tall, so resting offsets run from 0
 * to 1600. Tests move the clock with touch.wait or env.fastForwardBy before they check results.
 */
#include "UI/ScrollView.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Graphics/Image.h"
#include "Rendering/Renderer.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Button.h"
#include "UI/RunLoopTracking.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kit {
namespace {

// Writes down what a scroll view tells its delegate. Runs of did-scroll
// calls fold into one entry, counted apart, so that the order reads plainly.
class CallLog : public ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    // Counts every did-scroll call, including those folded into a single entry in calls.
    int scrolls = 0;
    // The offset at each did-scroll call, in order, so a test can check how far and how smoothly
    // the view moved.
    std::vector<Point> offsets;

    void scrollViewDidScroll(ScrollView& view) override
    {
        ++scrolls;
        offsets.push_back(view.contentOffset());
        if (calls.empty() || calls.back() != "didScroll") {
            calls.push_back("didScroll");
        }
    }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView&, bool decelerate) override
    {
        calls.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { calls.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }

    // Resets all three records, so a test can ignore whatever happened before a step.
    void clear()
    {
        calls.clear();
        scrolls = 0;
        offsets.clear();
    }
};

class ScrollViewTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    std::shared_ptr<ScrollView> scrollView = ScrollView::create({0, 0, 320, 400});
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();

    void SetUp() override
    {
        // Content 2000 tall in a 400-point view gives a largest resting offset of 1600.
        scrollView->setContentSize({320, 2000});
        scrollView->setDelegate(log);
        window->addSubview(scrollView);
    }

    // A finger that drags and rests before lifting, so it lifts without speed.
    void dragAndRest(Point from, Point to)
    {
        touch.press(from);
        // Five equal steps 0.02 seconds apart. A 100-point drag therefore moves 20 points a step
        // and produces five did-scroll calls.
        constexpr int kSteps = 5;
        for (int step = 1; step <= kSteps; ++step) {
            const double t = double(step) / kSteps;
            touch.move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            touch.wait(0.02);
        }
        touch.wait(0.3);
        touch.release();
    }
};

TEST_F(ScrollViewTest, DragAndReleaseWithoutSpeedEndsWithoutDeceleration)
{
    dragAndRest({160, 300}, {160, 200});

    const std::vector<std::string> expected{"willBeginDragging", "didScroll", "didEndDragging"};
    EXPECT_EQ(log->calls, expected);
    // The content followed the finger exactly, one step per move.
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 100}));
    // Five matches the five moves in dragAndRest, one did-scroll each.
    EXPECT_EQ(log->scrolls, 5);
    EXPECT_FALSE(scrollView->isDragging());
    EXPECT_FALSE(scrollView->isDecelerating());
    // Tracking mode ends with the drag when no glide follows it.
    EXPECT_FALSE(RunLoopTracking::isTracking());

    // Two more seconds change nothing, and the log stays as it was at release.
    touch.wait(2);
    EXPECT_EQ(log->calls, expected);
}

TEST_F(ScrollViewTest, FlingGlidesAndComesToRestOnTheVirtualClock)
{
    // The view is still decelerating when the fling returns, and the run loop is still in tracking
    // mode.
    touch.fling({160, 380}, {160, 180});

    EXPECT_TRUE(scrollView->isDecelerating());
    EXPECT_TRUE(RunLoopTracking::isTracking());
    const double released = scrollView->contentOffset().y;
    // The finger moved 200 points, so the content stands at 200 when the glide takes over.
    EXPECT_NEAR(released, 200, 1e-9);

    touch.wait(10);

    const std::vector<std::string> expected{"willBeginDragging", "didScroll", "didEndDragging(decelerate)",
                                            "willBeginDecelerating", "didScroll", "didEndDecelerating"};
    EXPECT_EQ(log->calls, expected);
    EXPECT_FALSE(scrollView->isDecelerating());
    EXPECT_FALSE(RunLoopTracking::isTracking());
    // 2500 points a second at 0.998 a millisecond carries about 1250 points
    // further, less what the stop threshold cuts off.
    const double end = scrollView->contentOffset().y;
    EXPECT_GT(end, released + 1200);
    EXPECT_LT(end, released + 1260);
    // The glide only slows down.
    for (std::size_t i = 2; i < log->offsets.size(); ++i) {
        const double before = log->offsets[i - 1].y - log->offsets[i - 2].y;
        const double now = log->offsets[i].y - log->offsets[i - 1].y;
        // Steps from the drag itself are skipped: the comparison starts only once the offset two
        // entries back has reached the release point. The small tolerance absorbs rounding.
        if (log->offsets[i - 2].y >= released) {
            EXPECT_LE(now, before + 1e-9) << i;
        }
    }
}

TEST_F(ScrollViewTest, FlingPastTheEndBouncesBackToTheLastOffset)
{
    // From 1500 there are 100 points left, so a 200-point fling must pass the end at 1600 and come
    // back to it.
    scrollView->setContentOffset({0, 1500});
    touch.fling({160, 380}, {160, 180});
    touch.wait(10);

    // Starting at 0 works because every offset here is positive. The maximum shows how far the
    // bounce overshot.
    double furthest = 0;
    for (const Point& offset : log->offsets) {
        furthest = std::max(furthest, offset.y);
    }
    EXPECT_GT(furthest, 1600) << "went past the end";
    EXPECT_LT(furthest, 1600 + 200) << "but not far";
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 1600}));
    EXPECT_EQ(log->calls.back(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, AnimatedScrollReportsEveryStepThenTheEnd)
{
    scrollView->setContentOffset({0, 300}, Animated::Yes);
    // Nothing moves until the clock advances, because the virtual clock drives the animation, not
    // the call.
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
    // An animation started from code does not put the run loop into tracking mode and does not
    // count as deceleration.
    EXPECT_FALSE(RunLoopTracking::isTracking());
    EXPECT_TRUE(scrollView->isAnimatingScroll());
    EXPECT_FALSE(scrollView->isDecelerating());

    env.fastForwardBy(ScrollView::kScrollAnimationSeconds / 2);
    const double halfway = scrollView->contentOffset().y;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 300);

    // One more full duration goes well past the end, so the view must stand exactly at 300.
    env.fastForwardBy(ScrollView::kScrollAnimationSeconds);
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 300}));
    EXPECT_FALSE(scrollView->isAnimatingScroll());
    // All the step updates fold into one didScroll entry, followed by the single end-of-animation
    // call.
    const std::vector<std::string> expected{"didScroll", "didEndScrollingAnimation"};
    EXPECT_EQ(log->calls, expected);
    EXPECT_GE(log->scrolls, 10);

    // Moving to where the content is already does nothing at all.
    log->clear();
    // The target equals the current offset, so no animation starts and not even
    // didEndScrollingAnimation is sent.
    scrollView->setContentOffset({0, 300}, Animated::Yes);
    env.fastForwardBy(1);
    EXPECT_TRUE(log->calls.empty());
}

TEST_F(ScrollViewTest, RunLoopTracksFromDragStartUntilTheDragIsOver)
{
    bool defaultFired = false;
    int commonTicks = 0;
    // One timer is due after 0.1 seconds in the default mode only. The other repeats every 0.05
    // seconds in the common modes.
    RunLoop::main().addTimer(Timer::create(0.1, false, [&](Timer&) { defaultFired = true; }), Mode::Default);
    RunLoop::main().addTimer(Timer::create(0.05, true, [&](Timer&) { ++commonTicks; }), Mode::Common);

    touch.press({160, 300});
    touch.move({160, 250});
    ASSERT_TRUE(scrollView->isDragging());
    // Tracking begins as soon as a move turns the press into a drag.
    EXPECT_EQ(RunLoopTracking::mode(), Mode::Tracking);

    touch.wait(0.5);
    EXPECT_FALSE(defaultFired) << "default-mode work waits while the finger drags";
    // Half a second at 0.05 seconds a tick gives about ten firings. The bound of 9 leaves room for
    // the timing of the first tick.
    EXPECT_GE(commonTicks, 9) << "common-mode work goes on";

    touch.release();
    EXPECT_EQ(RunLoopTracking::mode(), Mode::Default);
    // wait(0) gives the run loop one turn in the default mode, where the overdue timer then fires.
    touch.wait(0);
    EXPECT_TRUE(defaultFired);
}

TEST_F(ScrollViewTest, PagingLandsOnAPage)
{
    struct Case {
        const char* what;
        double startPage;
        double fingerDistance;  // leftwards, in points
        bool fling;
        double expectedPage;
    };
    const Case cases[] = {
        {"short slow drag springs back", 0, 100, false, 0},
        {"long slow drag turns the page", 0, 200, false, 1},
        {"short fling turns the page", 0, 60, true, 1},
        {"fling rightwards turns back", 1, -60, true, 0},
        {"fling past the last page stays there", 2, 60, true, 2},
        {"fling before the first page stays there", 0, -60, true, 0},
    };
    // Content 960 wide gives three pages of 320, at offsets 0, 320 and 640.
    scrollView->setPagingEnabled(true);
    scrollView->setBounces(false);
    scrollView->setContentSize({960, 400});
    for (const Case& c : cases) {
        scrollView->setContentOffset({c.startPage * 320, 0});
        log->clear();
        // A leftward drag starts near the right edge and a rightward one near the left, so the
        // finger stays inside the 320-point view.
        const Point from{c.fingerDistance > 0 ? 280.0 : 40.0, 200};
        const Point to{from.x - c.fingerDistance, 200};
        if (c.fling) {
            touch.fling(from, to);
        } else {
            dragAndRest(from, to);
        }
        // Two seconds covers any settling, so the check sees the page the view came to rest on.
        touch.wait(2);
        EXPECT_EQ(scrollView->contentOffset(), (Point{c.expectedPage * 320, 0})) << c.what;
        EXPECT_FALSE(RunLoopTracking::isTracking()) << c.what;
        if (scrollView->contentOffset().x != c.startPage * 320 || c.fingerDistance != 0) {
            EXPECT_EQ(log->calls.front(), "willBeginDragging") << c.what;
        }
    }
}

TEST_F(ScrollViewTest, PullPastTheTopRubberBandsAndShowsWhatLiesAbove)
{
    scrollView->setBackgroundColor(Color::white());
    // A red strip sits just above the content's top edge, so it shows only when the content is
    // pulled down past it.
    auto above = View::create({0, -60, 320, 60});
    above->setBackgroundColor(Color::red());
    scrollView->addSubview(above);

    touch.press({160, 100});
    touch.move({160, 300});
    const double pulled = -scrollView->contentOffset().y;
    EXPECT_GT(pulled, 50) << "the content follows the pull";
    EXPECT_LT(pulled, 200) << "but less than the finger";

    Renderer renderer(Screen::main());
    const auto image = renderer.renderImage();
    const double scale = Screen::main().scale();
    // On screen the strip runs from pulled - 60 to pulled, so the point 10 above the gap's lower
    // edge lies inside it. Multiplying by scale turns points into the image's pixels.
    const Color top = image->pixelAt(int(160 * scale), int((pulled - 10) * scale));
    EXPECT_EQ(top.red255(), 255);
    EXPECT_EQ(top.green255(), 0);

    touch.release();
    touch.wait(2);
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));
    // The return to 0 after release is reported as a deceleration.
    const std::vector<std::string> expected{"willBeginDragging", "didScroll", "didEndDragging(decelerate)",
                                            "willBeginDecelerating", "didScroll", "didEndDecelerating"};
    EXPECT_EQ(log->calls, expected);
}

TEST_F(ScrollViewTest, ShortContentBouncesOnlyWhenAskedTo)
{
    // Zero content height leaves nothing to scroll, so the drag is never begun and the delegate
    // gets no call.
    scrollView->setContentSize({320, 0});
    dragAndRest({160, 100}, {160, 300});
    EXPECT_TRUE(log->calls.empty());

    // alwaysBounceVertical lets the same short content be pulled down and spring back to 0.
    scrollView->setAlwaysBounceVertical(true);
    touch.press({160, 100});
    touch.move({160, 300});
    EXPECT_LT(scrollView->contentOffset().y, 0);
    touch.release();
    touch.wait(2);
    EXPECT_EQ(scrollView->contentOffset(), (Point{0, 0}));

    // With bounces off, alwaysBounceVertical no longer lets the drag start.
    scrollView->setBounces(false);
    log->clear();
    dragAndRest({160, 100}, {160, 300});
    EXPECT_TRUE(log->calls.empty());
}

class ScrollViewContentTest : public ScrollViewTest {
protected:
    // The button covers y 100 to 160 in the scroll view, so a press at y 130 lands on it while the
    // offset is 0.
    std::shared_ptr<Button> button = Button::create({100, 100, 120, 60});
    std::vector<std::string> events;

    void SetUp() override
    {
        ScrollViewTest::SetUp();
        scrollView->addSubview(button);
        const std::pair<ControlEvents, const char*> watched[] = {
            {ControlEvents::TouchDown, "down"},
            {ControlEvents::TouchUpInside, "upInside"},
            {ControlEvents::TouchCancel, "cancel"},
        };
        for (const auto& [event, name] : watched) {
            // Each watched event appends its name, so tests can compare the order of control
            // events.
            button->addAction(name, event, [this, name = std::string(name)](Control&) { events.push_back(name); });
        }
    }
};

TEST_F(ScrollViewContentTest, QuickTapReachesTheContentWhenTheFingerLifts)
{
    touch.press({160, 130});
    // The scroll view holds the press back while it waits to see whether a drag follows.
    EXPECT_TRUE(events.empty());
    // The release comes before the delay ends, so the delayed down and the up-inside arrive
    // together.
    touch.release();
    const std::vector<std::string> expected{"down", "upInside"};
    EXPECT_EQ(events, expected);
}

TEST_F(ScrollViewContentTest, HeldFingerReachesTheContentAfterTheDelay)
{
    touch.press({160, 130});
    touch.wait(ScrollView::kContentTouchDelaySeconds / 2);
    EXPECT_FALSE(button->isHighlighted());
    // By now 1.5 delays have passed since the press, so the held press has been passed on to the
    // button.
    touch.wait(ScrollView::kContentTouchDelaySeconds);
    EXPECT_TRUE(button->isHighlighted());

    // A drag that starts now takes the finger from the button.
    touch.move({160, 90});
    EXPECT_TRUE(scrollView->isDragging());
    EXPECT_FALSE(button->isHighlighted());
    touch.release();
    const std::vector<std::string> expected{"down", "cancel"};
    EXPECT_EQ(events, expected);
}

TEST_F(ScrollViewContentTest, QuickDragNeverTouchesTheContent)
{
    // The finger moves before the content delay ends, so the button gets no event at all.
    touch.fling({160, 150}, {160, 50});
    touch.wait(5);
    EXPECT_TRUE(events.empty());
    EXPECT_GT(scrollView->contentOffset().y, 100);
}

TEST_F(ScrollViewContentTest, WithoutDelayTheContentIsCancelledWhenTheDragBegins)
{
    scrollView->setDelaysContentTouches(false);
    touch.press({160, 130});
    EXPECT_TRUE(button->isHighlighted());
    touch.move({160, 125});
    EXPECT_FALSE(scrollView->isDragging()) << "within the slop";
    // The 30-point move passes the slop, so the drag begins and the button, already touched down,
    // is cancelled.
    touch.move({160, 100});
    EXPECT_TRUE(scrollView->isDragging());
    touch.release();
    const std::vector<std::string> expected{"down", "cancel"};
    EXPECT_EQ(events, expected);
}

TEST_F(ScrollViewContentTest, FingerOnAGlideStopsItAndTapsNothing)
{
    touch.fling({160, 380}, {160, 180});
    touch.wait(0.2);
    ASSERT_TRUE(scrollView->isDecelerating());
    log->clear();

    // Land on the button where it shows now.
    button->setFrame({100, scrollView->contentOffset().y + 200, 120, 60});
    touch.press({160, 230});
    // The press stops the glide at once and ends tracking mode.
    EXPECT_FALSE(scrollView->isDecelerating());
    EXPECT_FALSE(RunLoopTracking::isTracking());
    const Point stopped = scrollView->contentOffset();
    touch.release();
    touch.wait(2);
    // After release the view stays where the press stopped it, the button gets no event, and the
    // delegate gets no call.
    EXPECT_EQ(scrollView->contentOffset(), stopped);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log->calls.empty());
}

TEST(ScrollViewNesting, EachScrollViewTakesTheDragsOfItsDirection)
{
    UITestEnvironment env;
    TouchDriver touch;
    const auto window = env.makeKeyWindow();
    // A paging outer view two pages wide holds a vertical list that fills its first page.
    const auto pages = ScrollView::create({0, 0, 320, 400});
    pages->setPagingEnabled(true);
    pages->setContentSize({640, 400});
    const auto list = ScrollView::create({0, 0, 320, 400});
    list->setContentSize({320, 1000});
    pages->addSubview(list);
    window->addSubview(pages);

    touch.press({160, 300});
    touch.move({160, 200});
    // A vertical move goes to the list, whose content is taller than its frame. The pager's
    // content is no taller than its own frame.
    EXPECT_TRUE(list->isDragging());
    EXPECT_FALSE(pages->isDragging());
    touch.move({20, 200});
    EXPECT_FALSE(pages->isDragging()) << "a drag that has begun stays with the inner view";
    // Resting before the lift leaves no speed, so the list stops at the 100 points the finger
    // moved.
    touch.wait(0.3);
    touch.release();
    EXPECT_EQ(list->contentOffset(), (Point{0, 100}));

    // The list's content is no wider than its frame, so this horizontal fling goes to the pager.
    // The pager turns to its second page while the list keeps its offset.
    touch.fling({300, 200}, {200, 200});
    touch.wait(2);
    EXPECT_EQ(pages->contentOffset(), (Point{320, 0}));
    EXPECT_EQ(list->contentOffset(), (Point{0, 100}));
}

TEST(ScrollViewGeometry, ScrollRectToVisibleMovesAsLittleAsNeeded)
{
    UITestEnvironment env;
    const auto view = ScrollView::create({0, 0, 320, 400});
    view->setContentSize({320, 1000});
    struct Case {
        Rect rect;
        double startY;
        double expectedY;
    };
    const Case cases[] = {
        {{0, 100, 320, 50}, 0, 0},      // already shown
        {{0, 500, 320, 50}, 0, 150},    // below: its bottom at the bottom
        {{0, 100, 320, 50}, 300, 100},  // above: its top at the top
        {{0, 900, 320, 300}, 0, 600},   // past the end: as far as the content goes
        {{0, 200, 320, 600}, 500, 200}, // taller than the view: its top
    };
    // A 400-point view over 1000 points of content allows offsets 0 to 600. The rect at 500 with
    // height 50 ends at 550, giving 550 - 400 = 150. The rect ending at 1200 would need 800, which
    // is clamped to 600.
    for (const Case& c : cases) {
        view->setContentOffset({0, c.startY});
        view->scrollRectToVisible(c.rect, Animated::No);
        EXPECT_EQ(view->contentOffset().y, c.expectedY) << c.rect.origin.y;
    }
}

}
}
