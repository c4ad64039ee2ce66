#pragma once

#include <functional>

// Runs the main run loop on the calling thread until a condition holds, for
// hosts with no window (the headless tour), each turn in the mode
// RunLoopTracking asks for: the turns that are due run at
// once, and between them the loop sleeps until its next fire date or a
// wake-up (a block posted from another thread, background work queued),
// never past a real-time bound. Under the virtual clock of a test, where
// time only moves when the test moves it, it sleeps until a wake-up. Work a
// test holds back from the worker threads runs on every turn, under either
// clock.
//
// Main thread only.
class LoopPump {
public:
    // Pumps until `condition` holds or `realSeconds` of real time passed;
    // returns whether the condition holds. The condition is checked before
    // any waiting, so one that already holds costs no time.
    static bool runUntil(const std::function<bool()>& condition, double realSeconds);
};
