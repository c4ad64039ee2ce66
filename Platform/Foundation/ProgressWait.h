#pragma once

#include "Foundation/Progress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A wait that follows progress, for hosts and tests that wait on work they
// do not drive themselves (a real service, worker threads): it ends as soon
// as its condition holds, and gives up only once nothing has moved for a
// long while (Limits::idleSeconds of real time in which the watched count of
// movements stayed the same), never because a loaded machine is slower than
// a quiet one. A very long cap ends even a wait that keeps moving without
// end. A wait that gives up says what it waited for and what was still under
// way.
//
// The host brings its loop as a turn, one pass of it that waits at most the
// real seconds it is given:
//
//   const ProgressWait wait("the task list");
//   const auto result = wait.until([&] { return listShown(); },
//                                  [&](double seconds) { loop.runOnce(seconds); });
//   if (!result)
//       report(result.failure);
//
// The condition is checked before each turn, so one that already holds costs
// no turn. By default the wait watches the process's Progress in real time;
// a test of the wait itself, or a host with signs of its own (a virtual clock
// it moves), gives its own Watch.
namespace kit {

class ProgressWait {
public:
    // How long nothing may move before a wait gives up.
    static constexpr double kIdleSeconds = 60;
    // How long a wait may last however much moves.
    static constexpr double kCapSeconds = 10 * 60;

    struct Limits {
        double idleSeconds = kIdleSeconds;
        double capSeconds = kCapSeconds;
    };

    struct Watch {
        // A number that changes whenever something moved.
        std::function<std::uint64_t()> movements = Progress::count;
        // What is under way, one line each, for the report of a wait that
        // gave up.
        std::function<std::vector<std::string>()> underWay = Progress::underWay;
        // Real time, in seconds from any fixed point.
        std::function<double()> now = realSeconds;
    };

    struct Result {
        // Empty when the condition held; else what the wait waited for, why
        // it gave up and what was under way.
        std::string failure;

        explicit operator bool() const { return failure.empty(); }
    };

    // One pass of the host's loop, waiting at most `maxWaitSeconds` of real
    // time for something to do.
    using Turn = std::function<void(double maxWaitSeconds)>;

    // `waitingFor` names what the wait is for in its report ("the task list").
    // Without limits the defaults hold; without a watch it watches the
    // process in real time.
    explicit ProgressWait(std::string waitingFor);
    ProgressWait(std::string waitingFor, Limits limits);
    ProgressWait(std::string waitingFor, Limits limits, Watch watch);

    Result until(const std::function<bool()>& condition, const Turn& turn) const;

    // The steady clock, in seconds.
    static double realSeconds();

private:
    Result gaveUp(const std::string& why) const;

    std::string waitingFor_;
    Limits limits_;
    Watch watch_;
};

}
