#pragma once

#include "Foundation/Timer.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>

// The work an application asks to finish after it has left the screen. The
// system grants a background stay of kTimeLimitSeconds from the moment the
// application enters the background; a task begun before or during that stay
// may run until the stay ends. When time runs out while the application is
// still in the background, the expiration handler of every task still open
// runs on the main thread, in the order the tasks were begun, and the tasks
// are then over, ended or not. Returning to the foreground stops the count;
// the next stay in the background starts a fresh one.
//
// Time is kit::Clock's, so a test runs out the stay with
// TestEnvironment::fastForwardBy(kTimeLimitSeconds). Main thread only.
// Application owns the one list in use and forwards its calls here.
namespace kit {

class BackgroundTasks : public std::enable_shared_from_this<BackgroundTasks> {
public:
    using Identifier = std::uint64_t;

    // Never the identifier of a task: begin() gives it when it grants nothing.
    static constexpr Identifier kInvalidIdentifier = 0;
    static constexpr double kTimeLimitSeconds = 600.0;
    // The time remaining while in the foreground: no limit.
    static constexpr double kUnlimitedSeconds = std::numeric_limits<double>::max();

    static std::shared_ptr<BackgroundTasks> create();

    // Opens a task; kInvalidIdentifier when the background stay has already
    // run out (the application may do no more background work).
    Identifier begin(std::function<void()> expirationHandler);
    // Closes the task; an unknown or closed identifier is ignored.
    void end(Identifier identifier);

    // Seconds left of the current background stay; kUnlimitedSeconds in the
    // foreground, 0 once the stay has run out.
    double timeRemaining() const;
    std::size_t openTaskCount() const;

    // Called by Application as it changes state.
    void didEnterBackground();
    void willEnterForeground();
    // Closes every task without running its handler (the process ends).
    void endAll();

private:
    struct Token {
        explicit Token() = default;
    };

public:
    explicit BackgroundTasks(Token);

private:
    void expire();

    struct Task {
        std::function<void()> expirationHandler;
    };

    std::map<Identifier, Task> tasks_;
    Identifier lastIdentifier_ = kInvalidIdentifier;
    bool inBackground_ = false;
    bool expired_ = false;
    double deadline_ = 0;
    std::shared_ptr<Timer> expirationTimer_;
};

}
