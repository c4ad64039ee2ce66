#pragma once

#include "Foundation/Clock.h"
#include "Foundation/RunLoopMode.h"
#include "Foundation/Timer.h"

#include <chrono>
#include <functional>
#include <memory>

// A run loop runs the main thread: it waits for input sources, timers and
// queued blocks, and runs those scheduled in its current mode. While a scroll
// view is dragged the loop runs in Mode::Tracking, so work scheduled only in
// Mode::Default (a toast's dismissal, a request's own time-out) waits until the
// drag ends. Work scheduled in Mode::Common runs in both.
//
// Blocks queued with perform() may come from any thread (the network thread
// delivers its events that way); blocks queued for the same mode run in the
// order they were queued. The main dispatch queue is serviced in every mode.
// A turn of the loop: due timers and delayed blocks of the mode, in the order
// of their fire dates, then the blocks of the mode that were queued before the
// turn began, then the end-of-turn observers. A block queued during a turn
// therefore runs on the next turn at the earliest.
//
// With the real clock a loop with nothing to do sleeps on a condition
// variable until the next fire date, a queued block or its deadline. With the
// virtual clock runMode() never waits: time only moves when the test moves it,
// and waitForPost() is the one way to wait (in real time) for another thread.
namespace kit {

class RunLoop {
public:
    static RunLoop& main();

    // Schedules `timer` in `mode`; scheduling it again in another mode adds
    // that mode. Main thread only.
    void addTimer(std::shared_ptr<Timer> timer, Mode mode);

    // Runs `block` on this loop's thread after `delaySeconds` (0 = the next
    // turn), when the loop runs in `mode`. Safe to call from any thread.
    void perform(std::function<void()> block, double delaySeconds = 0, Mode mode = Mode::Default);

    // Runs once at the end of every turn that did some work, in every mode
    // (the settings store writes itself to disk there). Safe to add from any
    // thread; observers run on the loop's thread.
    void addTurnEndObserver(std::function<void()> observer);

    // Runs one turn in `mode` (Default or Tracking), waiting at most until
    // `deadline` for something to do. Returns true when it ran something.
    bool runMode(Mode mode, Clock::TimePoint deadline);

    // Runs in Mode::Default until stop() is called.
    void run();
    // Makes run() return after the current turn; safe from any thread.
    void stop();

    // Wakes a loop that waits in runMode or waitForPost; safe from any thread.
    void wakeUp();

    // Called, on the calling thread, whenever something may give the loop
    // work: a block queued, a timer added, wakeUp() or stop(). A host that
    // waits for its own events instead of in runMode (the desktop shell
    // waiting for window events) sets it to be woken; it must be quick and
    // safe from any thread. Dropped by reset().
    void setWakeHook(std::function<void()> hook);

    // Waits in real time, without running anything, until a block for `mode`
    // is queued, wakeUp() or stop() is called, or `realDeadline` passes.
    // Returns true when woken before the deadline.
    bool waitForPost(Mode mode, std::chrono::steady_clock::time_point realDeadline);

    Mode currentMode() const;

    // True on the thread that runs this loop (the one that last ran or reset
    // it, at first the one that created it).
    bool isLoopThread() const;

    // The earliest fire date of a timer or delayed block that can run in
    // `mode`, or nothing. TestEnvironment uses it to jump the virtual clock.
    bool nextFireDate(Mode mode, Clock::TimePoint& date) const;

    // Drops every timer (invalidating it), block and observer, and adopts the
    // calling thread; tests call it between cases.
    void reset();

    ~RunLoop();

private:
    RunLoop();
    struct State;
    std::unique_ptr<State> state_;
};

}
