#pragma once

#include "Foundation/ProgressWait.h"

#include <functional>
#include <string>

// Runs the main run loop on the calling thread until a condition holds, for
// hosts with no window (the headless tour), each turn in the mode
// RunLoopTracking asks for: the turns that are due run at
// once, and between them the loop sleeps until its next fire date or a
// wake-up (a block posted from another thread, background work queued).
// Under the virtual clock of a test, where time only moves when the test
// moves it, it sleeps until a wake-up. Work a test holds back from the
// worker threads runs on every turn, under either clock.
//
// A wait for what the application is to do (a reply it waits for, pictures
// it loads) follows progress: it gives up only once nothing has moved for a
// long while (kit::ProgressWait), so a loaded machine is slower, never a
// failure. A wait that only lets the screen settle before a screenshot is
// bounded in real time instead, and its end is no failure.
//
// Main thread only.
class LoopPump {
public:
    // Pumps until `condition` holds, or gives up when nothing has moved for
    // `limits.idleSeconds` (or the cap passed); a wait that gave up says
    // that it waited for `waitingFor` and what was under way. The condition
    // is checked once the work due has run and before any waiting, so one
    // that already holds costs no time.
    static kit::ProgressWait::Result waitFor(const std::string& waitingFor, const std::function<bool()>& condition,
                                             kit::ProgressWait::Limits limits = {});
    // Pumps until `condition` holds or `realSeconds` of real time passed,
    // whatever moves; returns whether the condition holds.
    static bool runUntil(const std::function<bool()>& condition, double realSeconds);
};
