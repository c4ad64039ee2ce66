#pragma once

#include "Foundation/Clock.h"
#include "Foundation/RunLoopMode.h"
#include "Foundation/Timer.h"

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
// A turn of the loop: due timers of the mode, then queued blocks of the mode
// that were queued before the turn began, then the end-of-turn observers.
namespace kit {

class RunLoop {
public:
    static RunLoop& main();

    void addTimer(std::shared_ptr<Timer> timer, Mode mode);

    // Runs `block` on this loop's thread after `delaySeconds` (0 = the next
    // turn), when the loop runs in `mode`. Safe to call from any thread.
    void perform(std::function<void()> block, double delaySeconds = 0, Mode mode = Mode::Default);

    // Runs once at the end of every turn that did some work, in every mode
    // (the settings store writes itself to disk there). Main thread only.
    void addTurnEndObserver(std::function<void()> observer);

    // Runs one turn in `mode`, waiting at most until `deadline` for something
    // to do. Returns true when it ran something.
    bool runMode(Mode mode, Clock::TimePoint deadline);

    // Runs in Mode::Default until stop() is called.
    void run();
    void stop();

    // Wakes a loop that waits in runMode; safe from any thread.
    void wakeUp();

    Mode currentMode() const;

    // The earliest fire date of a timer or delayed block that can run in
    // `mode`, or nothing. TestEnvironment uses it to jump the virtual clock.
    bool nextFireDate(Mode mode, Clock::TimePoint& date) const;

    // Drops every timer, block and observer; tests call it between cases.
    void reset();

    ~RunLoop();

private:
    RunLoop();
    struct State;
    std::unique_ptr<State> state_;
};

}
