/*
 * Checks how recognisers attached to views share touches with those views and with buttons. Each
 * test builds views in a key window, gives recognisers actions that log "who.state", drives
 * touches and the environment's clock, and compares the log. LoggingView adds the touch phases a
 * view receives to the same log and ScriptedDelegate answers the recogniser with whatever its
 * fields hold, so the order of view, button and recogniser events can be asserted. The last test
 * looks at who keeps a recogniser alive once it is attached.
 */
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Button.h"
#include "UI/LongPressGestureRecognizer.h"
#include "UI/ScreenEdgePanGestureRecognizer.h"
#include "UI/TapGestureRecognizer.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

// A view that writes down the touch phases it receives.
class LoggingView : public View {
public:
    static std::shared_ptr<LoggingView> create(const Rect& frame, std::vector<std::string>& log)
    {
        // log_ is set after construction; the vector must outlive the view, as the fixture's log
        // does.
        auto view = std::make_shared<LoggingView>(Token{}, frame);
        view->log_ = &log;
        return view;
    }
    LoggingView(Token token, const Rect& frame) : View(token, frame) {}

    void touchesBegan(const Touches&) override { log_->push_back("view.began"); }
    void touchesMoved(const Touches&) override { log_->push_back("view.moved"); }
    void touchesEnded(const Touches&) override { log_->push_back("view.ended"); }
    void touchesCancelled(const Touches&) override { log_->push_back("view.cancelled"); }

private:
    std::vector<std::string>* log_ = nullptr;
};

// Answers a recogniser's questions as a test tells it to.
struct ScriptedDelegate : GestureRecognizerDelegate {
    bool shouldBegin = true;
    bool together = false;
    bool receives = true;
    // Counts shouldBegin questions, so a test can show the delegate was never consulted.
    int asked = 0;
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) override { return receives; }
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override
    {
        ++asked;
        return shouldBegin;
    }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&,
                                                                            GestureRecognizer&) override
    {
        return together;
    }
};

// Gives the state word logged after each actor's name; a value outside the switch logs "?".
const char* name(GestureRecognizerState state)
{
    switch (state) {
    case GestureRecognizerState::Possible:
        return "possible";
    case GestureRecognizerState::Began:
        return "began";
    case GestureRecognizerState::Changed:
        return "changed";
    case GestureRecognizerState::Ended:
        return "ended";
    case GestureRecognizerState::Cancelled:
        return "cancelled";
    case GestureRecognizerState::Failed:
        return "failed";
    }
    return "?";
}

class GestureRecognizerTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    std::vector<std::string> log;

    GestureRecognizer::Action logState(const std::string& who)
    {
        // who is copied into the closure, and the state is read when the action runs, not when the
        // closure is made.
        return [this, who](GestureRecognizer& recognizer) { log.push_back(who + "." + name(recognizer.state())); };
    }

    std::shared_ptr<Button> addButton(const std::shared_ptr<View>& parent, const Rect& frame)
    {
        auto button = Button::create(frame);
        // Both actions share the name "log" but are registered for different events, and the tests
        // see each of them fire.
        button->addAction("log", ControlEvents::TouchUpInside, [this](Control&) { log.push_back("button.up"); });
        button->addAction("log", ControlEvents::TouchCancel, [this](Control&) { log.push_back("button.cancel"); });
        parent->addSubview(button);
        return button;
    }
};

TEST_F(GestureRecognizerTest, TapLeavesButtonsToTheButtonsAndTakesOverPlainViews)
{
    auto screen = View::create({0, 0, 320, 568});
    window->addSubview(screen);
    auto button = addButton(screen, {20, 20, 100, 44});
    auto plain = LoggingView::create({20, 200, 100, 100}, log);
    screen->addSubview(plain);
    // The recogniser sits on the screen view, above both the button and the plain view.
    GestureRecognizer::addToView(TapGestureRecognizer::create(logState("tap")), screen);

    touch.tap(button);
    // The button takes the tap and the recogniser logs nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"button.up"}));

    // On a plain view the tap is recognised when the finger lifts: the view
    // saw the touch begin, and is told it was cancelled instead of ended
    // before the recogniser's action runs.
    log.clear();
    touch.tap(plain);
    EXPECT_EQ(log, (std::vector<std::string>{"view.began", "view.cancelled", "tap.ended"}));

    // Moving too far is no tap.
    log.clear();
    // The drag starts on the screen view itself, outside both subviews, and 40 points of travel
    // make the tap fail.
    touch.drag({200, 400}, {200, 440});
    EXPECT_TRUE(log.empty());
}

TEST_F(GestureRecognizerTest, DoubleTapNeedsTheSecondTapSoon)
{
    auto area = View::create({0, 0, 320, 568});
    window->addSubview(area);
    auto doubleTap = TapGestureRecognizer::create(logState("double"));
    doubleTap->setNumberOfTapsRequired(2);
    GestureRecognizer::addToView(doubleTap, area);

    touch.tap({100, 100});
    // 0.2 seconds and about 4.5 points between the taps still make one double tap.
    env.fastForwardBy(0.2);
    touch.tap({104, 102});
    EXPECT_EQ(log, (std::vector<std::string>{"double.ended"}));

    log.clear();
    touch.tap({100, 100});
    env.fastForwardBy(TapGestureRecognizer::kMaximumTapIntervalSeconds + 0.01);
    // Waiting past the maximum interval after a single tap fails the recogniser.
    EXPECT_EQ(doubleTap->state(), GestureRecognizerState::Failed);
    touch.tap({100, 100});
    // The next tap starts a fresh attempt rather than completing the old one, so only the tap
    // after it finishes a double tap.
    EXPECT_TRUE(log.empty());
    touch.tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"double.ended"}));
}

TEST_F(GestureRecognizerTest, LongPressBeginsAfterItsDurationAndCancelsTheButton)
{
    auto area = View::create({0, 0, 320, 568});
    window->addSubview(area);
    auto button = addButton(area, {20, 20, 100, 44});
    auto press = LongPressGestureRecognizer::create(logState("press"));
    GestureRecognizer::addToView(press, area);

    touch.press(button);
    // 0.01 seconds short of the duration nothing has happened; the last 0.01 cancels the button's
    // touch and then begins the press.
    env.fastForwardBy(LongPressGestureRecognizer::kDefaultMinimumPressSeconds - 0.01);
    EXPECT_TRUE(log.empty());
    env.fastForwardBy(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"button.cancel", "press.began"}));
    touch.move({80, 50});
    touch.release();
    // Moving after the press has begun reports changed, and lifting ends it.
    EXPECT_EQ(log, (std::vector<std::string>{"button.cancel", "press.began", "press.changed", "press.ended"}));

    // Lifting early, or moving away first, is no long press; the button
    // then gets its tap.
    log.clear();
    touch.press(button);
    env.fastForwardBy(0.3);
    touch.release();
    // The extra second shows the press does not fire late after an early lift.
    env.fastForwardBy(1);
    EXPECT_EQ(log, (std::vector<std::string>{"button.up"}));
    log.clear();
    touch.press({200, 300});
    // Moving 30 points before the duration fails the press; this touch is away from the button, so
    // nothing logs at all.
    touch.move({200, 330});
    env.fastForwardBy(1);
    touch.release();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(press->state(), GestureRecognizerState::Failed);
}

TEST_F(GestureRecognizerTest, EdgePanStartsOnlyAtItsEdgeAndAsksItsDelegate)
{
    auto area = LoggingView::create({0, 0, 320, 568}, log);
    window->addSubview(area);
    auto pan = ScreenEdgePanGestureRecognizer::create(RectEdge::Left);
    GestureRecognizer::addToView(pan, area);
    std::vector<double> translations;
    // Records the horizontal translation each time the pan reports.
    pan->addAction([&](GestureRecognizer&) { translations.push_back(pan->translationInView(area.get()).x); });
    auto delegate = std::make_shared<ScriptedDelegate>();
    pan->setDelegate(delegate);

    struct Case {
        const char* what;
        Point from;
        Point to;
        bool refuse;
        bool recognised;
    };
    // Only a mainly rightward drag starting at x = 5, with the delegate agreeing, is recognised;
    // 165 − 5 = 160 is the expected translation.
    const Case cases[] = {
        {"from the edge to the right", {5, 300}, {165, 300}, false, true},
        {"from the middle", {100, 300}, {260, 300}, false, false},
        {"from the edge, mostly downwards", {5, 300}, {25, 400}, false, false},
        {"from the edge, delegate refuses", {5, 300}, {165, 300}, true, false},
    };
    for (const auto& c : cases) {
        log.clear();
        translations.clear();
        // Reset per case, since the same delegate serves every case.
        delegate->shouldBegin = !c.refuse;
        touch.drag(c.from, c.to);
        EXPECT_EQ(pan->state(), c.recognised ? GestureRecognizerState::Ended : GestureRecognizerState::Failed)
            << c.what;
        if (c.recognised) {
            ASSERT_FALSE(translations.empty()) << c.what;
            EXPECT_DOUBLE_EQ(translations.back(), 160) << c.what;
            EXPECT_GT(pan->velocityInView(area.get()).x, 0) << c.what;
            EXPECT_EQ(log.front(), "view.began") << c.what;
            // A recognised pan cancels the view's touch; otherwise the view's touch ends normally.
            EXPECT_EQ(log.back(), "view.cancelled") << c.what;
        } else {
            EXPECT_TRUE(translations.empty()) << c.what;
            EXPECT_EQ(log.back(), "view.ended") << c.what;
        }
    }

    // Disabled, it takes no part at all.
    pan->setEnabled(false);
    delegate->asked = 0;
    log.clear();
    touch.drag({5, 300}, {165, 300});
    // A disabled recogniser never asks its delegate whether to begin.
    EXPECT_EQ(delegate->asked, 0);
    EXPECT_EQ(log.back(), "view.ended");
}

TEST_F(GestureRecognizerTest, DelayedBeganReachesTheViewOnlyWhenTheRecognizerFails)
{
    auto area = View::create({0, 0, 320, 568});
    window->addSubview(area);
    auto button = addButton(area, {0, 100, 100, 44});
    auto pan = ScreenEdgePanGestureRecognizer::create(RectEdge::Left, logState("pan"));
    // The button's touch-began is held back until the pan either fails or is recognised.
    pan->setDelaysTouchesBegan(true);
    GestureRecognizer::addToView(pan, area);

    // A tap at the edge: the pan fails when the finger lifts, so the
    // button gets its touch, began first.
    touch.tap({5, 120});
    EXPECT_EQ(log, (std::vector<std::string>{"button.up"}));

    // A swipe from the edge: the button never hears of it.
    log.clear();
    touch.drag({5, 120}, {200, 120});
    EXPECT_EQ(log.front(), "pan.began");
    EXPECT_EQ(log.back(), "pan.ended");
    // The button never began, so it is not cancelled either.
    EXPECT_EQ(std::count(log.begin(), log.end(), "button.cancel"), 0);
}

TEST_F(GestureRecognizerTest, OnlyOneRecognizerWinsUnlessADelegateAllowsBoth)
{
    auto outer = View::create({0, 0, 320, 568});
    auto inner = View::create({0, 0, 320, 568});
    window->addSubview(outer);
    outer->addSubview(inner);
    auto innerPress = LongPressGestureRecognizer::create(logState("inner"));
    auto outerPress = LongPressGestureRecognizer::create(logState("outer"));
    GestureRecognizer::addToView(innerPress, inner);
    GestureRecognizer::addToView(outerPress, outer);

    touch.press({100, 100});
    env.fastForwardBy(1);
    touch.release();
    // By default only the inner view's press is reported.
    EXPECT_EQ(log, (std::vector<std::string>{"inner.began", "inner.ended"}));

    auto delegate = std::make_shared<ScriptedDelegate>();
    delegate->together = true;
    outerPress->setDelegate(delegate);
    log.clear();
    touch.press({100, 100});
    env.fastForwardBy(1);
    touch.release();
    // Allowing both on the outer recogniser alone is enough for both to run; each phase reports
    // inner first, then outer.
    EXPECT_EQ(log, (std::vector<std::string>{"inner.began", "outer.began", "inner.ended", "outer.ended"}));
}

TEST_F(GestureRecognizerTest, RecognizerThatDoesNotReceiveTheTouchLeavesItToTheView)
{
    auto plain = LoggingView::create({0, 0, 320, 568}, log);
    window->addSubview(plain);
    auto tap = TapGestureRecognizer::create(logState("tap"));
    GestureRecognizer::addToView(tap, plain);
    auto delegate = std::make_shared<ScriptedDelegate>();
    delegate->receives = false;
    tap->setDelegate(delegate);

    touch.tap({100, 100});
    // With receives false the recogniser never sees the touch, so the view's touch ends normally
    // and the delegate is never asked to begin.
    EXPECT_EQ(log, (std::vector<std::string>{"view.began", "view.ended"}));
    EXPECT_EQ(delegate->asked, 0);

    // Without cancelling touches in the view, both see the tap.
    delegate->receives = true;
    tap->setCancelsTouchesInView(false);
    log.clear();
    touch.tap({100, 100});
    // The tap is recognised before the view's ended arrives, and the view is not cancelled.
    EXPECT_EQ(log, (std::vector<std::string>{"view.began", "tap.ended", "view.ended"}));
}

TEST_F(GestureRecognizerTest, ViewKeepsItsRecognizersAndDropsThemWithIt)
{
    auto view = View::create({0, 0, 100, 100});
    std::weak_ptr<GestureRecognizer> weak;
    {
        auto tap = TapGestureRecognizer::create();
        weak = tap;
        GestureRecognizer::addToView(tap, view);
    }
    // After the block only the view's side keeps the recogniser alive.
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->view(), view);
    EXPECT_EQ(GestureRecognizer::recognizersOf(*view).size(), 1u);

    auto other = View::create({0, 0, 100, 100});
    // Adding to a second view moves it: the first view no longer lists it.
    GestureRecognizer::addToView(weak.lock(), other);
    EXPECT_TRUE(GestureRecognizer::recognizersOf(*view).empty());
    other.reset();
    // The table lets go of a dead view's recognisers the next time it is used.
    GestureRecognizer::addToView(TapGestureRecognizer::create(), view);
    EXPECT_TRUE(weak.expired());
}

}
}
