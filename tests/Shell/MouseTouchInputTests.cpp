/*
 * Checks that MouseTouchInput turns SDL mouse events into touches on the main screen. A
 * left-button press, its motion and its release become the began, moved and ended phases of one
 * touch. Window pixels are halved into points, and losing the focus cancels a press. Each test
 * puts a recorder, button or scroll view in a key window and pushes synthetic SDL events through a
 * ShellLoop whose handler hands every event to the MouseTouchInput. Between events the tests move
 * the test environment's clock forward, which sets the touch timestamps and the scroll speeds.
 */
#include "MouseTouchInput.h"

#include "ScreenWindow.h"
#include "ShellLoop.h"
#include "ShellTestFixture.h"
#include "UI/Button.h"
#include "UI/RunLoopTracking.h"
#include "UI/Screen.h"
#include "UI/ScrollView.h"
#include "UI/Touch.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A view that writes down every touch it is given.
class TouchRecorder : public kit::View {
public:
    // One touch callback as the recorder got it: its phase, its location in the recorder's own
    // coordinates, and its timestamp.
    struct Entry {
        kit::TouchPhase phase;
        kit::Point location;
        double timestamp;
    };

    // Views are built through a constructor that takes a Token, so make_shared is given one here
    // to reach the public constructor.
    static std::shared_ptr<TouchRecorder> create(const kit::Rect& frame)
    {
        return std::make_shared<TouchRecorder>(Token(), frame);
    }
    TouchRecorder(Token token, const kit::Rect& frame) : View(token, frame) {}

    void touchesBegan(const kit::Touches& touches) override { record(touches); }
    void touchesMoved(const kit::Touches& touches) override { record(touches); }
    void touchesEnded(const kit::Touches& touches) override { record(touches); }
    void touchesCancelled(const kit::Touches& touches) override { record(touches); }

    // Entries are appended in arrival order across all four touch callbacks, so tests can index
    // them as a sequence.
    std::vector<Entry> entries;

private:
    // Every touch in the set is written down, with its location converted by locationInView(this)
    // so it is relative to the recorder's frame origin.
    void record(const kit::Touches& touches)
    {
        for (const auto& touch : touches)
            entries.push_back({touch->phase(), touch->locationInView(this), touch->timestamp()});
    }
};

// Always builds a left-button event, with its pressed state taken from the type: a down event is
// pressed and any other type is released.
SDL_Event mouseButton(Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Motion with the left button held, as during a drag; tests also send it with no press to check
// that it is ignored.
SDL_Event mouseMotion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

class MouseTouchInputTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        std::string error;
        screenWindow = ScreenWindow::open(kit::Screen::main(), "test", error);
        ASSERT_TRUE(screenWindow) << error;
        // The mouse must exist before the loop, because the loop's handler calls mouse->handle for
        // each event it takes.
        mouse = std::make_unique<MouseTouchInput>(kit::Screen::main(), transform);
        loop = std::make_unique<ShellLoop>(*screenWindow, [this](const SDL_Event& event) { mouse->handle(event); });
        window = env.makeKeyWindow();
    }

    void TearDown() override
    {
        // The loop is reset first because its handler calls into mouse and it was built from
        // *screenWindow, so both must outlive it.
        loop.reset();
        mouse.reset();
        screenWindow.reset();
        WindowTest::TearDown();
    }

    // Pushes the event the way the window system would and lets the shell's
    // loop take it, without waiting.
    void send(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        // A timeout of zero lets the pass take the pushed event without blocking.
        loop->runOnce(0);
    }

    // The window at the screen's own pixel size: two window units a point.
    WindowTransform transform{kit::Screen::main().bounds().size, kit::Screen::main().scale()};
    std::unique_ptr<ScreenWindow> screenWindow;
    std::unique_ptr<MouseTouchInput> mouse;
    std::unique_ptr<ShellLoop> loop;
    std::shared_ptr<kit::Window> window;
};

TEST_F(MouseTouchInputTest, WindowPixelsAreHalvedIntoScreenPoints)
{
    struct Case {
        int x, y;
        kit::Point expected;
    };
    // Each window pixel is halved, so (1, 3) becomes (0.5, 1.5) and (639, 1135), the last pixel of
    // a 640 x 1136 window, becomes (319.5, 567.5); halving is exact in floating point, so
    // EXPECT_EQ holds.
    for (const Case& c : {Case{0, 0, {0, 0}}, Case{1, 3, {0.5, 1.5}}, Case{639, 1135, {319.5, 567.5}},
                          Case{200, 400, {100, 200}}}) {
        const kit::Point point = mouse->screenPoint(c.x, c.y);
        EXPECT_EQ(point.x, c.expected.x) << c.x;
        EXPECT_EQ(point.y, c.expected.y) << c.y;
    }
}

TEST_F(MouseTouchInputTest, DragBecomesOneTouchThatMovesInPointsWithTheClocksTimestamps)
{
    // The recorder's origin (20, 40) is subtracted from every screen point it records.
    auto recorder = TouchRecorder::create({{20, 40}, {200, 300}});
    window->addSubview(recorder);

    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    env.fastForwardBy(0.05);
    send(mouseMotion(140, 260));
    env.fastForwardBy(0.05);
    send(mouseMotion(180, 320));
    env.fastForwardBy(0.05);
    send(mouseButton(SDL_MOUSEBUTTONUP, 180, 320));

    const auto& entries = recorder->entries;
    // The drag yields one began entry, two moved entries and one ended entry.
    ASSERT_EQ(entries.size(), 4u);
    const kit::TouchPhase phases[] = {kit::TouchPhase::Began, kit::TouchPhase::Moved, kit::TouchPhase::Moved,
                                      kit::TouchPhase::Ended};
    // Window pixels halved, then in the recorder's own coordinates.
    const kit::Point locations[] = {{30, 60}, {50, 90}, {70, 120}, {70, 120}};
    // A press at (100, 200) is (50, 100) in points, minus the origin (20, 40), which gives (30,
    // 60); the release repeats the last motion's (180, 320), so the last two entries are both (70,
    // 120).
    for (std::size_t index = 0; index < entries.size(); ++index) {
        EXPECT_EQ(entries[index].phase, phases[index]) << index;
        EXPECT_EQ(entries[index].location.x, locations[index].x) << index;
        EXPECT_EQ(entries[index].location.y, locations[index].y) << index;
        // Each event is sent 0.05 s after the one before it, so entry i carries kStartTime + 0.05
        // × i.
        EXPECT_NEAR(entries[index].timestamp, kit::TestEnvironment::kStartTime + 0.05 * double(index), 1e-6);
    }
    EXPECT_FALSE(mouse->isPressed());
}

TEST_F(MouseTouchInputTest, MotionWithoutAPressAndOtherButtonsTouchNothing)
{
    auto recorder = TouchRecorder::create({{0, 0}, {320, 568}});
    window->addSubview(recorder);

    send(mouseMotion(100, 100));
    SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    // The button field is overridden after mouseButton, so the event is a right-button press at
    // the same spot.
    right.button.button = SDL_BUTTON_RIGHT;
    send(right);

    EXPECT_TRUE(recorder->entries.empty());
    // Neither the recorder nor the screen's touch registry may hold any touch afterwards.
    EXPECT_TRUE(kit::Screen::main().touches().activeTouches().empty());
}

TEST_F(MouseTouchInputTest, LosingTheFocusMidPressCancelsTheTouch)
{
    auto recorder = TouchRecorder::create({{0, 0}, {320, 568}});
    window->addSubview(recorder);

    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(focusLost);
    send(mouseButton(SDL_MOUSEBUTTONUP, 100, 100));

    // Only the began entry and the cancelled entry arrive; the button-up after the focus loss adds
    // nothing, since the touch is already gone.
    ASSERT_EQ(recorder->entries.size(), 2u);
    EXPECT_EQ(recorder->entries.back().phase, kit::TouchPhase::Cancelled);
}

TEST_F(MouseTouchInputTest, ClickOnAButtonRunsItsAction)
{
    auto button = kit::Button::create({{60, 100}, {200, 44}});
    window->addSubview(button);
    int actions = 0;
    auto target = std::make_shared<int>(0);
    button->addTarget(target, "count", kit::ControlEvents::TouchUpInside, [&](kit::Control&) { ++actions; });

    // The button's centre, (160, 122) in points, is (320, 244) in the window.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 320, 244));
    // (322, 246) is (161, 123) in points, still inside the button, so the slight move between
    // press and release still counts as TouchUpInside.
    send(mouseButton(SDL_MOUSEBUTTONUP, 322, 246));
    EXPECT_EQ(actions, 1);

    // A click that misses the button (just below it) runs nothing.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 320, 292));
    send(mouseButton(SDL_MOUSEBUTTONUP, 320, 292));
    // (320, 292) is (160, 146) in points, and the button spans y 100 to 144, so this press lands
    // below it and the count stays at 1.
    EXPECT_EQ(actions, 1);
}

TEST_F(MouseTouchInputTest, DragScrollsAScrollViewAndAFastReleaseFlingsIt)
{
    // The scroll view fills the screen, and its 5000-point content leaves plenty of room to scroll
    // in both drags.
    auto list = kit::ScrollView::create({{0, 0}, {320, 568}});
    list->setContentSize({320, 5000});
    window->addSubview(list);

    // A slow drag up by 150 points (300 window pixels) over half a second.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 320, 800));
    // Ten steps of 30 pixels (15 points), one every 0.05 s, take the finger from window y 800 to y
    // 500.
    for (int step = 1; step <= 10; ++step) {
        env.fastForwardBy(0.05);
        send(mouseMotion(320, 800 - 30 * step));
    }
    EXPECT_TRUE(list->isDragging());
    EXPECT_TRUE(kit::RunLoopTracking::isTracking());
    const double dragged = list->contentOffset().y;
    // The offset may trail the finger's 150 points but must pass 100.
    EXPECT_GT(dragged, 100);
    EXPECT_LE(dragged, 150);
    // Holding still for 0.2 s before letting go leaves no velocity, so the release starts no
    // deceleration, the offset stays put through the following second, and tracking ends.
    env.fastForwardBy(0.2);
    send(mouseButton(SDL_MOUSEBUTTONUP, 320, 500));
    EXPECT_FALSE(list->isDecelerating());
    env.fastForwardBy(1.0);
    EXPECT_EQ(list->contentOffset().y, dragged);
    EXPECT_FALSE(kit::RunLoopTracking::isTracking());

    // A quick flick: the content glides on after the release.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 320, 800));
    // Four steps of 60 pixels (30 points) every 0.02 s is about 1500 points a second, and the
    // release follows at once at y 560, with no pause.
    for (int step = 1; step <= 4; ++step) {
        env.fastForwardBy(0.02);
        send(mouseMotion(320, 800 - 60 * step));
    }
    send(mouseButton(SDL_MOUSEBUTTONUP, 320, 560));
    const double released = list->contentOffset().y;
    EXPECT_TRUE(list->isDecelerating());
    env.fastForwardBy(2.0);
    // Two seconds after the release, the content has glided more than 100 points past where the
    // finger left it.
    EXPECT_GT(list->contentOffset().y, released + 100);
}

}
