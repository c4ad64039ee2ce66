#pragma once

#include <functional>
#include <memory>

// A timer source of the global queue: once resumed, its handler runs on the
// global queue at the start delay and then every interval, until it is
// cancelled. Cancelling is safe from any thread, the handler's own included;
// a handler already on its way to the queue when the timer is cancelled does
// not run. Dropping the last reference cancels the timer too, so a screen
// that goes away leaves no tick behind.
//
// The ticks are timed by the main run loop in every mode: a drag does not
// hold them back, and inside a TestEnvironment they follow the virtual clock
// (the handlers run on the test thread when the test pumps, like every
// global block). A tick that fell behind is not made up.
namespace kit::dispatch {

class DispatchTimer {
public:
    using Handler = std::function<void()>;

    static std::shared_ptr<DispatchTimer> create(double startDelaySeconds, double intervalSeconds, Handler handler);
    ~DispatchTimer();

    DispatchTimer(const DispatchTimer&) = delete;
    DispatchTimer& operator=(const DispatchTimer&) = delete;

    // Starts the ticks; a second call does nothing.
    void resume();
    void cancel();
    bool isCancelled() const;

private:
    struct State;
    struct Token {
        explicit Token() = default;
    };

public:
    DispatchTimer(Token, double startDelaySeconds, double intervalSeconds, Handler handler);

private:
    std::shared_ptr<State> state_;
};

}
