#pragma once

#include "Foundation/Value.h"
#include "Graphics/Geometry.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class AppDelegate;
class ScreenWindow;
class ShellInput;
class ShellLoop;

namespace kit {
class UITestEnvironment;
class View;
class ViewController;
}

// One run of the program in its window (SDL's dummy video driver in tests):
// the window, its loop and its input wired as the program wires them, and
// the application launched in it (from a push when given one; F3 delivers
// the same payload while running). A test plays the person at the window:
// it clicks, drags, types and presses keys as SDL events, and waits for what
// shows.
//
// The clock is virtual. It goes forward a little with each turn of the loop,
// so that animations end as they would, and stands still while a request is
// with the service: what goes by on the clock is what the application itself
// waits (its timers, its animations), never how long this machine takes to
// answer, so a time-out fires only where the test makes the service hang
// (see setServiceHanging). The service is real, so a wait follows progress
// (kit::ProgressWait): it gives up only once nothing has moved for a long
// while (no reply arrived, no request ended, no background work was done,
// and the clock has run kClockAloneSeconds without anything else moving),
// never because a loaded machine is slower than a quiet one, and its failure
// says what it waited for and what was under way.
class WindowRun {
public:
    // The window opens on `usableArea` when given, else on SDL's display.
    explicit WindowRun(kit::UITestEnvironment& env, std::optional<kit::Value> pushPayload = std::nullopt,
                       std::optional<SDL_Rect> usableArea = std::nullopt);
    ~WindowRun();

    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    const std::shared_ptr<AppDelegate>& delegate() const { return delegate_; }
    // What shows modally over the screens, or nullptr.
    std::shared_ptr<kit::ViewController> presented() const;

    // Each turn of a wait lets this much time go by on the clock, when it
    // may move.
    static constexpr double kClockStepSeconds = 0.05;
    // The longest the clock runs on while nothing else moves: longer than
    // any time-out or timer of the application a journey waits for.
    static constexpr double kClockAloneSeconds = 120;

    // Whether the test has made the service hang (paused it): then the clock
    // runs on while requests wait for it, so that their time-outs fire.
    void setServiceHanging(std::function<bool()> hanging) { serviceHanging_ = std::move(hanging); }

    // Turns the loop until `condition` holds; a failure, saying what was
    // under way, once nothing has moved for a long while.
    [[nodiscard]] ::testing::AssertionResult pumpUntil(const std::function<bool()>& condition);
    // The same, with the clock standing still while a request is under way
    // even when the service hangs, as when it answers at once: for a wait
    // whose time on the clock the test measures.
    [[nodiscard]] ::testing::AssertionResult pumpUntilWithRepliesAtOnce(const std::function<bool()>& condition);
    // Lets `seconds` go by on the clock, standing still while the service
    // answers what the application asked meanwhile.
    void letTimePass(double seconds);
    // Lets a second go by on the clock, so that animations end.
    void settle();

    // A click at the centre of `view`, once the screen is still.
    void click(const std::shared_ptr<kit::View>& view);
    // A click at a screen point, once the screen is still.
    void clickAt(kit::Point point);
    // A click at the centre of `view` at once, without waiting for the
    // screen to be still: the second click of a double-click, which may
    // arrive while what the first click opened is still being presented.
    void clickAtOnce(const std::shared_ptr<kit::View>& view);
    // A double-click at the centre of `view`, its second click `gapSeconds`
    // after the first on the clock, at the same place. Between the clicks
    // the loop turns with the clock held still until `betweenClicks` holds,
    // as when the service the first click asked answers at once; then the
    // clock runs on to the second click. False (and no second click) when
    // `betweenClicks` did not hold within the wait.
    [[nodiscard]] bool doubleClick(const std::shared_ptr<kit::View>& view, double gapSeconds,
                                   const std::function<bool()>& betweenClicks);
    // A click on the front-most label or button showing `text` once the
    // screen is still; false when none shows it within the wait.
    [[nodiscard]] bool clickShowing(const std::string& text);
    // A click on the button of the alert in front; false when none has it.
    [[nodiscard]] bool clickAlertButton(const std::string& title);
    // The mouse pressed at `from`, moved steadily to `to` and released
    // (screen points).
    void drag(kit::Point from, kit::Point to);
    // The wheel turned by `stepsUp` (negative: down) with the pointer at
    // `point` (screen points).
    void wheel(kit::Point point, double stepsUp);
    // The window resized as a person drags its corner, to `windowSize` in
    // window units.
    void resize(kit::Size windowSize);
    const ScreenWindow& window() const { return *window_; }
    // Characters typed into the text being edited.
    void type(const std::string& text);
    // Letters and digits struck on the keyboard one by one, as SDL reports
    // them: each key's press, its text while SDL's text input is on (a field
    // is being edited), and its release.
    void strikeKeys(const std::string& letters);
    void pressKey(SDL_Keycode key);

    // What the screen shows, as a PNG file; false when it cannot be written.
    bool saveScreen(const std::filesystem::path& file) const;

    // --- The composer, board and games' journeys ---------------------------
    // The screen on top of the root navigation (under what is presented).
    std::shared_ptr<kit::ViewController> topScreen() const;
    // The mouse held still at the centre of `view` for longer than a long
    // press takes, then released.
    void longPress(const std::shared_ptr<kit::View>& view);

private:
    enum class ClockWhileServiceAnswers { MovesOnIfItHangs, StandsStill };

    // Turns the loop until `condition` holds, the clock moving on as the
    // class says when `clock` lets it.
    [[nodiscard]] ::testing::AssertionResult pumpUntil(const std::string& waitingFor,
                                                       const std::function<bool()>& condition,
                                                       ClockWhileServiceAnswers clock);
    // Whether no request is with the service, or the service hangs.
    bool serviceLetsTheClockMove() const;
    // Moves the clock on by `seconds`, in steps, standing still while the
    // service answers.
    void moveClockBy(double seconds);
    // What holds the clock still in a wait of `clock`, or nothing when it
    // may move.
    std::string heldClock(ClockWhileServiceAnswers clock) const;
    void push(SDL_Event event);
    void pumpEvents();
    void sendButton(Uint32 type, kit::Point point);
    // The mouse pressed and released at `point` (screen points), taken by
    // the window before the clock goes on.
    void pressAndRelease(kit::Point point);
    // Where the window shows `point` (screen points), in whole window units.
    SDL_Point windowPosition(kit::Point point) const;

    kit::UITestEnvironment& env_;
    std::unique_ptr<ScreenWindow> window_;
    std::unique_ptr<ShellInput> input_;
    std::unique_ptr<ShellLoop> loop_;
    std::shared_ptr<AppDelegate> delegate_;
    std::function<bool()> serviceHanging_;
    // The clock's steps taken by the waits count as movements until it has
    // run kClockAloneSeconds since anything else moved.
    std::uint64_t clockSteps_ = 0;
    std::uint64_t otherMovements_ = 0;
    double clockRunAloneSeconds_ = 0;
};
