/*
 * Times a repeating handler with the main run loop and runs each tick's handler on the global
 * queue. Each tick schedules the next one on the main loop. The shared State, captured by every
 * pending tick and handler block, carries the cancelled flag that both of them check. Cancelling
 * also drops the handler, so what it captured is released even while a tick is still scheduled.
 */
#include "Foundation/DispatchTimer.h"

#include "Foundation/Clock.h"
#include "Foundation/Dispatch.h"
#include "Foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace kit::dispatch {

struct DispatchTimer::State {
    State(double startDelay, double repeatInterval, Handler tickHandler)
        : startDelaySeconds(std::max(startDelay, 0.0))
        , intervalSeconds(std::max(repeatInterval, Timer::kMinimumRepeatIntervalSeconds))
        , handler(std::move(tickHandler))
    {
    }

    const double startDelaySeconds;
    const double intervalSeconds;
    std::atomic<bool> cancelled = false;
    std::atomic<bool> resumed = false;
    std::mutex mutex;
    Handler handler;

    // Copied under the lock, so cancel() on another thread can drop the stored handler while this
    // copy runs.
    Handler currentHandler()
    {
        std::lock_guard lock(mutex);
        return handler;
    }

    void dropHandler()
    {
        Handler dropped;
        std::lock_guard lock(mutex);
        dropped.swap(handler);
    }

    static void scheduleTick(const std::shared_ptr<State>& state, Clock::TimePoint fireDate)
    {
        const double delay = std::max(fireDate - Clock::now(), 0.0);
        RunLoop::main().perform([state, fireDate] { tick(state, fireDate); }, delay, Mode::Common);
    }

    static void tick(const std::shared_ptr<State>& state, Clock::TimePoint fireDate)
    {
        if (state->cancelled)
            return;
        global([state] {
            if (state->cancelled)
                return;
            if (Handler handler = state->currentHandler())
                handler();
        });
        Clock::TimePoint next = fireDate + state->intervalSeconds;
        // Late ticks are not made up: with an interval of 1, a tick for 10 and the time now 12.5,
        // the next date 11 is already past, so the next tick goes to 13.5.
        if (next <= Clock::now())
            next = Clock::now() + state->intervalSeconds;
        scheduleTick(state, next);
    }
};

std::shared_ptr<DispatchTimer> DispatchTimer::create(double startDelaySeconds, double intervalSeconds,
                                                     Handler handler)
{
    return std::make_shared<DispatchTimer>(Token{}, startDelaySeconds, intervalSeconds, std::move(handler));
}

DispatchTimer::DispatchTimer(Token, double startDelaySeconds, double intervalSeconds, Handler handler)
    : state_(std::make_shared<State>(startDelaySeconds, intervalSeconds, std::move(handler)))
{
}

DispatchTimer::~DispatchTimer()
{
    cancel();
}

void DispatchTimer::resume()
{
    // The exchange lets only the first caller schedule the first tick.
    if (state_->cancelled || state_->resumed.exchange(true))
        return;
    State::scheduleTick(state_, Clock::now() + state_->startDelaySeconds);
}

void DispatchTimer::cancel()
{
    if (state_->cancelled.exchange(true))
        return;
    state_->dropHandler();
}

bool DispatchTimer::isCancelled() const
{
    return state_->cancelled;
}

}
