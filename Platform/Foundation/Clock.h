#pragma once

// The one source of time for the platform and the application: seconds since
// 1 January 1970 (UTC) as a double. By default it follows the system's
// real-time clock; a TestEnvironment switches the process to a virtual clock
// that only moves when the test advances it, so time-outs and animations run
// in microseconds and in a known order.

namespace kit {

class Clock {
public:
    using TimePoint = double;

    static TimePoint now();

    // Virtual time, for tests. While virtual, now() returns the virtual time.
    static void useVirtual(TimePoint start);
    static void useReal();
    static bool isVirtual();
    static void advanceVirtual(double seconds);
    // Moves virtual time to exactly `date` (a fire date the test steps to);
    // never moves it backwards.
    static void advanceVirtualTo(TimePoint date);
};

}
