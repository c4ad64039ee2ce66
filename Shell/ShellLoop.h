#pragma once

#include "CloseSignals.h"

#include <SDL.h>

#include <functional>
#include <memory>

class ScreenWindow;

// The desktop shell's main loop: kit's main run loop, with the window's
// events as one more source. Each pass handles the window events that are
// waiting, runs one turn of the run loop in the mode RunLoopTracking asks for
// (Tracking while a scroll view is dragged or glides) and the background
// blocks a test environment holds for this thread, draws a frame if the
// screen needs one, and then waits in SDL_WaitEventTimeout (SDL wants its events pumped on
// the main thread) until the next timer's fire date, a window event, or a
// block that another thread queues on the run loop: the run loop's wake hook
// pushes one SDL event to end the wait. While an animation is in flight the
// wait is at most a frame (kFrameIntervalSeconds); otherwise an idle shell
// sleeps and draws nothing.
//
// A window uncovered or resized is drawn again at once. The window's quit
// event (its close button, or SIGTERM and SIGINT, which SDL turns into it)
// ends run(), and notes first that the application has been asked to end
// (kit::Application::requestTermination); those signals note it the moment
// they arrive (CloseSignals), in case the loop finishes a pass before it sees
// the event. Events the loop does not handle itself go to the handler given
// at construction.
//
// One at a time, on the main thread; it sets and, when destroyed, clears the
// main run loop's wake hook.
class ShellLoop {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    static constexpr double kFrameIntervalSeconds = 1.0 / 60;
    // The longest single wait, so that a far or missing fire date still
    // gives a wait SDL can express.
    static constexpr double kLongestWaitSeconds = 60;

    ShellLoop(ScreenWindow& window, EventHandler handler);
    ~ShellLoop();
    ShellLoop(const ShellLoop&) = delete;
    ShellLoop& operator=(const ShellLoop&) = delete;

    // Runs passes until quit() or the window's quit event.
    void run();
    // One pass, waiting at most `maxWaitSeconds` at its end; false once the
    // loop has been asked to quit.
    bool runOnce(double maxWaitSeconds = kLongestWaitSeconds);
    void quit() { quitting_ = true; }
    // Called right after each frame the loop shows, before it waits again.
    void setFrameObserver(std::function<void()> observer) { frameObserver_ = std::move(observer); }
    bool isQuitting() const { return quitting_; }

    // How long a pass that ran nothing may wait now, at most `maxWaitSeconds`.
    double idleWaitSeconds(double maxWaitSeconds) const;

private:
    struct Wake;

    void handle(const SDL_Event& event);

    ScreenWindow& window_;
    EventHandler handler_;
    std::function<void()> frameObserver_;
    std::shared_ptr<Wake> wake_;
    CloseSignals closeSignals_;
    bool quitting_ = false;
};
