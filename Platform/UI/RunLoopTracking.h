#pragma once

#include "Foundation/RunLoopMode.h"

// Which mode the main run loop should run its next turn in: Mode::Tracking
// while a scroll view follows a finger or glides on after one (from the start
// of a drag until its deceleration, bounce or paging ends), else
// Mode::Default. Work scheduled only in Mode::Default (a toast's dismissal, a
// request's time-out) therefore waits until the scrolling is over; timers in
// Mode::Common keep running.
//
// The shell reads mode() before every turn; the test touch driver does the
// same while it moves time between the steps of a drag. A scroll view keeps a
// Hold for as long as it tracks; the loop is in Tracking while any Hold lives.
//
// Main thread only.
namespace kit {

class RunLoopTracking {
public:
    // Keeps the main loop in Mode::Tracking while it lives.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    static bool isTracking();
    static Mode mode();
};

}
