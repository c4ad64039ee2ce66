/*
 * Drives one run of the program in its window for journey tests. The constructor opens the window,
 * wires a ShellInput to a ShellLoop's events and launches the application, and the destructor
 * terminates it. Every gesture is built as SDL events pushed onto SDL's queue, and then pumpEvents
 * turns the loop until the queue is empty. The private pumpUntil is the wait under all of them:
 * each turn runs the loop once and, unless heldClock names something holding it, fast-forwards the
 * virtual clock by kClockStepSeconds. Those steps count as movements only until the clock has run
 * kClockAloneSeconds with nothing else moving.
 */
#include "Journeys/WindowRun.h"

#include "Application/AppDelegate.h"
#include "Foundation/Clock.h"
#include "Foundation/Progress.h"
#include "Foundation/ProgressWait.h"
#include "Foundation/Text.h"
#include "Net/URLConnection.h"
#include "Rendering/Renderer.h"
#include "ScreenWindow.h"
#include "ShellInput.h"
#include "ShellLoop.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/LongPressGestureRecognizer.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace {

// The longest a turn of a wait waits for something to do, in real time.
constexpr double kTurnWaitSeconds = 0.01;
// Time that settle lets pass on the clock, long enough for animations to end.
constexpr double kSettleSeconds = 1;
// Motion events a drag sends between press and release, each one tenth further along the line.
constexpr int kDragSteps = 10;

// Counts the queued events of every type without taking them off the queue.
bool eventsPending()
{
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// An empty dictionary, with the push payload under the remote-notification key when one is given.
kit::Value launchOptions(const std::optional<kit::Value>& pushPayload)
{
    kit::Value options = kit::Value::dictionary();
    if (pushPayload)
        options.set(kit::kLaunchOptionsRemoteNotificationKey, *pushPayload);
    return options;
}

}

WindowRun::WindowRun(kit::UITestEnvironment& env, std::optional<kit::Value> pushPayload,
                     std::optional<SDL_Rect> usableArea)
    : env_(env), delegate_(std::make_shared<AppDelegate>())
{
    std::string error;
    window_ = ScreenWindow::open(kit::Screen::main(), "zomarvik", error, usableArea);
    EXPECT_NE(window_, nullptr) << error;
    // The input maps window points through the window's transform and is also given the push
    // payload.
    input_ = std::make_unique<ShellInput>(window_->transform(), pushPayload);
    // The loop hands each SDL event it takes to the input, which was made on the line before.
    loop_ = std::make_unique<ShellLoop>(*window_, [this](const SDL_Event& event) { input_->handle(event); });
    // Launched last, once window, input and loop are wired.
    kit::Application::shared().launch(delegate_, launchOptions(pushPayload));
}

WindowRun::~WindowRun()
{
    // Ends the application this run launched; the window, input and loop go afterwards, with the
    // members.
    kit::Application::shared().terminate();
}

std::shared_ptr<kit::ViewController> WindowRun::presented() const
{
    // Null when the root is not a kit::ViewController, and then nothing counts as presented.
    const auto root = std::dynamic_pointer_cast<kit::ViewController>(delegate_->window()->rootController());
    return root ? root->presentedViewController() : nullptr;
}

::testing::AssertionResult WindowRun::pumpUntil(const std::function<bool()>& condition)
{
    // The public wait lets the clock run on through requests once the test has made the service
    // hang, so that their time-outs fire.
    return pumpUntil("a condition of the journey", condition, ClockWhileServiceAnswers::MovesOnIfItHangs);
}

::testing::AssertionResult WindowRun::pumpUntilWithRepliesAtOnce(const std::function<bool()>& condition)
{
    // Here the clock stands still during every request, whether the service hangs or not.
    return pumpUntil("a condition of the journey, the clock held while the service answers", condition,
                     ClockWhileServiceAnswers::StandsStill);
}

::testing::AssertionResult WindowRun::pumpUntil(const std::string& waitingFor, const std::function<bool()>& condition,
                                                ClockWhileServiceAnswers clock)
{
    // Progress the wait counts: the application's own progress plus the clock's steps. heldClock
    // stops those steps after kClockAloneSeconds with nothing else moving, so a wait that only the
    // clock feeds still ends.
    const auto movements = [this] { return kit::Progress::count() + clockSteps_; };
    // What a failure reports as under way, with whatever holds the clock added as one more line.
    const auto underWay = [this, clock] {
        auto lines = kit::Progress::underWay();
        if (const std::string held = heldClock(clock); !held.empty())
            lines.push_back(held);
        return lines;
    };
    const kit::ProgressWait wait(waitingFor, {}, {.movements = movements, .underWay = underWay});
    // Each turn waits for events for at most kTurnWaitSeconds of real time, or less when the wait
    // has less left.
    const auto result = wait.until(condition, [this, clock](double maxWaitSeconds) {
        loop_->runOnce(std::min(kTurnWaitSeconds, maxWaitSeconds));
        // Any new progress of the application restarts the count of seconds the clock has run
        // alone.
        if (const auto seen = kit::Progress::count(); seen != otherMovements_) {
            otherMovements_ = seen;
            clockRunAloneSeconds_ = 0;
        }
        // The clock moves only when nothing holds it. With 0.05 s steps, it can take 2400 steps
        // alone before the 120 s limit holds it.
        if (heldClock(clock).empty()) {
            env_.fastForwardBy(kClockStepSeconds);
            clockRunAloneSeconds_ += kClockStepSeconds;
            ++clockSteps_;
        }
    });
    // A failure is written to standard error as well as returned to the caller.
    if (!result) {
        std::cerr << "WindowRun: " << result.failure << '\n';
        return ::testing::AssertionFailure() << result.failure;
    }
    return ::testing::AssertionSuccess();
}

bool WindowRun::serviceLetsTheClockMove() const
{
    // An unset hanging check counts as not hanging, so then only an idle connection count lets the
    // clock move.
    return kit::URLConnection::connectionsUnderWay() == 0 || (serviceHanging_ && serviceHanging_());
}

std::string WindowRun::heldClock(ClockWhileServiceAnswers clock) const
{
    // StandsStill ignores the hanging check, so any connection under way holds the clock.
    const bool serviceLetsItMove = clock == ClockWhileServiceAnswers::MovesOnIfItHangs
                                       ? serviceLetsTheClockMove()
                                       : kit::URLConnection::connectionsUnderWay() == 0;
    if (!serviceLetsItMove)
        return "the clock, held while the service answers";
    // Checked only once the service lets the clock move; at the 120 s limit the text reads
    // "running 120 s".
    if (clockRunAloneSeconds_ >= kClockAloneSeconds)
        return "the clock, held after running " + std::to_string(int(kClockAloneSeconds)) +
               " s with nothing else moving";
    return {};
}

void WindowRun::moveClockBy(double seconds)
{
    // The end is fixed once, so clock steps the inner waits take also count toward it.
    const double end = kit::Clock::now() + seconds;
    while (kit::Clock::now() < end) {
        // Each step first waits, with the clock held during requests, until no request is under
        // way or the service hangs.
        const auto answered = pumpUntil("the service's answers, to move the clock on",
                                        [this] { return serviceLetsTheClockMove(); },
                                        ClockWhileServiceAnswers::StandsStill);
        if (!answered) {
            ADD_FAILURE() << answered.message();
            return;
        }
        // The last step is cut short so the clock stops at the end: with 0.97 s gone of 1 s, it
        // moves 0.03 s, not 0.05 s.
        env_.fastForwardBy(std::min(kClockStepSeconds, end - kit::Clock::now()));
    }
}

void WindowRun::letTimePass(double seconds)
{
    moveClockBy(seconds);
    // Then one loop turn with no real-time waiting handles what is queued.
    loop_->runOnce(0);
}

void WindowRun::settle()
{
    letTimePass(kSettleSeconds);
}

void WindowRun::click(const std::shared_ptr<kit::View>& view)
{
    settle();
    clickAtOnce(view);
}

void WindowRun::clickAtOnce(const std::shared_ptr<kit::View>& view)
{
    ASSERT_NE(view, nullptr);
    const kit::Rect bounds = view->bounds();
    // The centre of the view's bounds in screen points; pressAndRelease maps it to window units.
    pressAndRelease(view->convertPointToScreen({bounds.midX(), bounds.midY()}));
}

bool WindowRun::doubleClick(const std::shared_ptr<kit::View>& view, double gapSeconds,
                            const std::function<bool()>& betweenClicks)
{
    // ASSERT_NE cannot be used in a function returning bool, so the check is EXPECT_NE followed by
    // an explicit return.
    EXPECT_NE(view, nullptr);
    if (!view)
        return false;
    settle();
    const kit::Rect bounds = view->bounds();
    const kit::Point centre = view->convertPointToScreen({bounds.midX(), bounds.midY()});
    // The first click is only queued; the wait below takes it along with whatever it sets off.
    sendButton(SDL_MOUSEBUTTONDOWN, centre);
    sendButton(SDL_MOUSEBUTTONUP, centre);
    // This wait turns the loop without stepping the clock, and holds only once the queue is empty
    // and betweenClicks agrees.
    const auto between = kit::ProgressWait("what comes between the clicks").until(
        [&] { return !eventsPending() && betweenClicks(); },
        [this](double maxWaitSeconds) { loop_->runOnce(std::min(kTurnWaitSeconds, maxWaitSeconds)); });
    EXPECT_TRUE(static_cast<bool>(between)) << between.failure;
    if (!between)
        return false;
    // The gap passes on the clock, held during any request, before the second click at the same
    // centre.
    moveClockBy(gapSeconds);
    pressAndRelease(centre);
    return true;
}

void WindowRun::clickAt(kit::Point point)
{
    settle();
    pressAndRelease(point);
}

void WindowRun::pressAndRelease(kit::Point point)
{
    sendButton(SDL_MOUSEBUTTONDOWN, point);
    sendButton(SDL_MOUSEBUTTONUP, point);
    // Both button events are queued before any turn of the loop takes them.
    pumpEvents();
}

bool WindowRun::clickShowing(const std::string& text)
{
    // Label first, then button; the lambda keeps what it found for the click below.
    std::shared_ptr<kit::View> shown;
    const auto find = [&] {
        if (auto label = ShownViews::label(text))
            shown = label;
        else
            shown = ShownViews::button(text);
        return shown != nullptr;
    };
    if (!pumpUntil(find))
        return false;
    // Looked for again once the screen is still, and clicked at once: a list
    // that reloaded meanwhile may show another row in the label found first.
    settle();
    if (!pumpUntil(find))
        return false;
    clickAtOnce(shown);
    return true;
}

bool WindowRun::clickAlertButton(const std::string& title)
{
    std::shared_ptr<kit::Button> button;
    // The assignment inside the condition keeps the last button found for the click.
    if (!pumpUntil([&] { return (button = kit::TouchDriver::findAlertButton(title)) != nullptr; }))
        return false;
    click(button);
    return true;
}

void WindowRun::drag(kit::Point from, kit::Point to)
{
    settle();
    sendButton(SDL_MOUSEBUTTONDOWN, from);
    // The press is taken before any motion, and each motion is taken and followed by a clock step,
    // so the gesture sees time pass during the drag.
    pumpEvents();
    for (int step = 1; step <= kDragSteps; ++step) {
        // Fraction of the way along, from 0.1 to 1.0, so the last motion lands on `to` itself.
        const double done = double(step) / kDragSteps;
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        // The left button is reported as held during each motion.
        event.motion.state = SDL_BUTTON_LMASK;
        const SDL_Point position =
            windowPosition({from.x + (to.x - from.x) * done, from.y + (to.y - from.y) * done});
        event.motion.x = position.x;
        event.motion.y = position.y;
        push(event);
        pumpEvents();
        // Ten steps of 0.05 s make the drag last at least half a second on the clock.
        moveClockBy(kClockStepSeconds);
    }
    sendButton(SDL_MOUSEBUTTONUP, to);
    pumpEvents();
}

void WindowRun::wheel(kit::Point point, double stepsUp)
{
    settle();
    const SDL_Point position = windowPosition(point);
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // Both the precise and the whole-step amounts are set; the whole one truncates toward zero, so
    // 2.5 becomes 2.
    event.wheel.preciseY = float(stepsUp);
    event.wheel.y = int(stepsUp);
    event.wheel.mouseX = position.x;
    event.wheel.mouseY = position.y;
    push(event);
    pumpEvents();
}

void WindowRun::resize(kit::Size windowSize)
{
    // Rounded to whole window units; then the resize events are taken and the screen settles at
    // the new size.
    SDL_SetWindowSize(window_->window(), int(std::lround(windowSize.width)), int(std::lround(windowSize.height)));
    pumpEvents();
    settle();
}

void WindowRun::type(const std::string& text)
{
    // One text event per grapheme cluster, so a character of several code points arrives whole;
    // all of them are queued before a single pump.
    for (const auto& character : kit::Text::graphemeClusters(text)) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // Copies with room left for the terminator, which the zeroed event already holds.
        std::strncpy(event.text.text, character.c_str(), sizeof(event.text.text) - 1);
        push(event);
    }
    pumpEvents();
}

void WindowRun::strikeKeys(const std::string& letters)
{
    for (const char letter : letters) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        // The letter's own byte serves as its keycode, which matches SDL's keycodes for lower-case
        // letters and digits.
        event.key.keysym.sym = SDL_Keycode(letter);
        push(event);
        // Taken before the text-input check, so the check sees the state the key-down left.
        pumpEvents();
        // SDL sends the text only while its text input is on, after the key.
        if (SDL_IsTextInputActive()) {
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            // One byte of text; the zeroed event ends the string.
            text.text.text[0] = letter;
            push(text);
        }
        // The same event is reused as the release, queued after any text event.
        event.type = SDL_KEYUP;
        push(event);
        pumpEvents();
    }
}

void WindowRun::pressKey(SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    push(event);
    // Press and release are queued together, with no text event, and taken in one pump.
    event.type = SDL_KEYUP;
    push(event);
    pumpEvents();
}

bool WindowRun::saveScreen(const std::filesystem::path& file) const
{
    // A new renderer draws the main screen into the file.
    return kit::Renderer(kit::Screen::main()).renderToPNG(file);
}

void WindowRun::push(SDL_Event event)
{
    // SDL copies the event into its queue, so the by-value parameter may go out of scope
    // afterwards.
    SDL_PushEvent(&event);
}

void WindowRun::pumpEvents()
{
    // The usual wait until the queue is empty, so the clock may step on while the events are
    // taken.
    EXPECT_TRUE(pumpUntil([] { return !eventsPending(); })) << "the window did not take its events";
}

void WindowRun::sendButton(Uint32 type, kit::Point point)
{
    SDL_Event event{};
    event.type = type;
    // Always the left button, with x and y in whole window units.
    event.button.button = SDL_BUTTON_LEFT;
    const SDL_Point position = windowPosition(point);
    event.button.x = position.x;
    event.button.y = position.y;
    push(event);
}

SDL_Point WindowRun::windowPosition(kit::Point point) const
{
    // Each coordinate is rounded to the nearest whole unit, halves away from zero, so 10.5 becomes
    // 11.
    const kit::Point position = window_->transform().windowPoint(point);
    return {int(std::lround(position.x)), int(std::lround(position.y))};
}

// --- The composer, board and games' journeys ---------------------------------

std::shared_ptr<kit::ViewController> WindowRun::topScreen() const
{
    // Null when the root is not a navigation controller.
    const auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(delegate_->window()->rootController());
    return navigation ? navigation->topViewController() : nullptr;
}

void WindowRun::longPress(const std::shared_ptr<kit::View>& view)
{
    // A little longer than the platform's press, so the timer has fired.
    constexpr double kHoldSeconds = kit::LongPressGestureRecognizer::kDefaultMinimumPressSeconds + 0.2;
    // ASSERT can be used here because the method returns void; a null view ends it.
    ASSERT_NE(view, nullptr);
    settle();
    const kit::Rect bounds = view->bounds();
    const kit::Point centre = view->convertPointToScreen({bounds.midX(), bounds.midY()});
    sendButton(SDL_MOUSEBUTTONDOWN, centre);
    pumpEvents();
    // Held through letTimePass, which also turns the loop once at the end, before the release is
    // queued.
    letTimePass(kHoldSeconds);
    sendButton(SDL_MOUSEBUTTONUP, centre);
    pumpEvents();
}
