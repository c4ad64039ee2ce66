/*
 * Tests touch delivery through views on a simulated screen. TouchLog records each phase it
 * receives with the location in its own coordinates and the timestamp; DragTaker, an ancestor that
 * watches its descendants' touches, takes a touch over once it has moved 10 points. The tests
 * check that a touch stays with its first view, that unhandled touches go up to the parent, how a
 * takeover ends a button's tracking, how tap counts accumulate, and how drags and flings spread
 * over the environment's virtual clock.
 */
#include "UI/Touch.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Button.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kit {
namespace {

// Logs the touches it gets, and where, in its own coordinates.
class TouchLog : public View {
public:
    static std::shared_ptr<TouchLog> create(const Rect& frame) { return std::make_shared<TouchLog>(Token{}, frame); }
    using View::View;

    std::vector<std::string> events;
    std::vector<Point> locations;
    std::vector<double> times;

    void touchesBegan(const Touches& t) override { note("began", t); }
    void touchesMoved(const Touches& t) override { note("moved", t); }
    void touchesEnded(const Touches& t) override { note("ended", t); }
    void touchesCancelled(const Touches& t) override { note("cancelled", t); }

private:
    void note(const std::string& what, const Touches& t)
    {
        events.push_back(what);
        // Only the first touch of each event is recorded, converted into this view's coordinates.
        locations.push_back(t.front()->locationInView(this));
        times.push_back(t.front()->timestamp());
    }
};

// A container that takes a touch over once it has moved 10 points, as a
// scroll view does when a drag begins on one of its buttons.
class DragTaker : public TouchLog {
public:
    static std::shared_ptr<DragTaker> create(const Rect& frame) { return std::make_shared<DragTaker>(Token{}, frame); }
    using TouchLog::TouchLog;

    bool observesDescendantTouches() const override { return true; }
    void descendantTouchChanged(const std::shared_ptr<Touch>& touch) override
    {
        if (touch->phase() == TouchPhase::Began) {
            // Records where the touch started on screen; every later phase is measured from that
            // point.
            start_ = touch->screenLocation();
            return;
        }
        const Point now = touch->screenLocation();
        // Measures straight-line distance from the start: a 5-point move stays with the button, a
        // 20-point one passes the 10-point threshold.
        if (touch->phase() == TouchPhase::Moved && std::hypot(now.x - start_.x, now.y - start_.y) >= 10) {
            // Hands the touch to this container, taking it away from the descendant that had it.
            Screen::main().touches().transferTouch(touch, shared_from_this());
        }
    }

private:
    Point start_;
};

class TouchTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
};

TEST_F(TouchTest, ATouchStaysWithTheViewItBeganOn)
{
    auto target = TouchLog::create({50, 50, 100, 100});
    window->addSubview(target);
    touch.press({60, 70});
    touch.move({300, 500});
    touch.release();
    EXPECT_EQ(target->events, (std::vector<std::string>{"began", "moved", "ended"}));
    // (60, 70) less the view's origin (50, 50) gives (10, 20); the move to (300, 500) lies outside
    // the view but is still delivered to it, as (250, 450), and the end reports the last position.
    EXPECT_EQ(target->locations, (std::vector<Point>{{10, 20}, {250, 450}, {250, 450}}));
    EXPECT_TRUE(Screen::main().touches().activeTouches().empty());
}

TEST_F(TouchTest, UnhandledTouchesGoUpTheResponderChain)
{
    auto parent = TouchLog::create({0, 0, 200, 200});
    window->addSubview(parent);
    auto child = View::create({10, 10, 50, 50});
    parent->addSubview(child);
    // The child is a plain view that does not handle touches, so its parent gets both phases.
    touch.tap({20, 20});
    EXPECT_EQ(parent->events, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(TouchTest, AnAncestorCanTakeATouchOverFromAButton)
{
    auto list = DragTaker::create({0, 0, 320, 400});
    window->addSubview(list);
    auto button = Button::create({10, 10, 100, 40});
    list->addSubview(button);
    std::vector<std::string> actions;
    button->addAction("log", ControlEvents::AllTouchEvents, [&](Control&) { actions.push_back("action"); });
    button->addAction("cancel", ControlEvents::TouchCancel, [&](Control&) { actions.push_back("cancel"); });

    touch.press({20, 20});
    touch.move({20, 25});
    // The first move is 5 points, under the threshold, so the button keeps the touch.
    EXPECT_TRUE(button->isHighlighted());
    touch.move({20, 40});
    // The 20-point move triggers the takeover, which clears the button's highlight and ends its
    // tracking.
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->isTracking());
    touch.move({20, 60});
    touch.release();

    // Down, drag inside, then the cancel of the takeover; no up-inside.
    EXPECT_EQ(actions, (std::vector<std::string>{"action", "action", "action", "cancel"}));
    // The list never gets "began", since the touch started on the button; it gets the rest of the
    // touch after the takeover.
    EXPECT_EQ(list->events, (std::vector<std::string>{"moved", "moved", "ended"}));
}

TEST_F(TouchTest, QuickTapsCountUp)
{
    auto target = Button::create({0, 0, 100, 100});
    window->addSubview(target);
    int repeats = 0;
    target->addAction("repeat", ControlEvents::TouchDownRepeat, [&](Control&) { ++repeats; });

    auto first = touch.press({50, 50});
    touch.release();
    env.fastForwardBy(0.1);
    // Pressed 0.1 seconds later and 2 points away, so the second press counts as a second tap and
    // fires TouchDownRepeat once.
    auto second = touch.press({52, 50});
    touch.release();
    EXPECT_EQ(first->tapCount(), 1);
    EXPECT_EQ(second->tapCount(), 2);
    EXPECT_EQ(repeats, 1);

    env.fastForwardBy(1);
    // After a full second, a new press counts from 1 again.
    EXPECT_EQ(touch.press({50, 50})->tapCount(), 1);
    touch.release();
}

TEST_F(TouchTest, DragsSpreadTheirMovesOverTheVirtualClock)
{
    auto target = TouchLog::create({0, 0, 320, 568});
    window->addSubview(target);
    const double start = env.now();
    touch.drag({100, 400}, {100, 200}, 4, 0.5);
    EXPECT_EQ(target->events, (std::vector<std::string>{"began", "moved", "moved", "moved", "moved", "ended"}));
    // Four steps over 300 points and 0.5 seconds are 50 points and 0.125 seconds each, so the
    // second move lands at (100, 300) at 0.25 seconds.
    EXPECT_EQ(target->locations[2], (Point{100, 300}));
    EXPECT_NEAR(target->times[2] - start, 0.25, 1e-6);
    EXPECT_NEAR(env.now() - start, 0.5, 1e-6);

    target->events.clear();
    const std::size_t flingStart = target->times.size();
    touch.fling({100, 400}, {100, 100});
    EXPECT_EQ(target->events.front(), "began");
    EXPECT_EQ(target->events.back(), "ended");
    // A fling lasts kFlingSeconds from its began to its ended, measured from the first timestamp
    // the fling adds.
    EXPECT_NEAR(target->times.back() - target->times[flingStart], TouchDriver::kFlingSeconds, 1e-6);
}

TEST_F(TouchTest, CancellingAllTouchesEndsTracking)
{
    auto button = Button::create({0, 0, 100, 100});
    window->addSubview(button);
    touch.press(button);
    EXPECT_TRUE(button->isTracking());
    Screen::main().touches().cancelAllTouches();
    EXPECT_FALSE(button->isTracking());
    EXPECT_FALSE(button->isHighlighted());
    touch.release();
    // The release after a cancel does not bring the highlight back.
    EXPECT_FALSE(button->isHighlighted());
}

}
}
