#pragma once

#include "Foundation/DispatchTimer.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// The number guess's countdown to the close of betting. Its timer runs on
// the global queue and owns the count: the first tick comes at once and one
// more each second; each tick posts the count as it stood to the main queue,
// where `onTick` shows it, and the tick that finds the count at 0 (or below)
// ends the timer and posts `onClose` instead. So a count of 3 shows 3, 2
// and 1 and closes at the fourth tick, three seconds after the start.
//
// Cancelling (on the main thread) ends the timer and drops whatever it had
// already posted: once cancel() returns, neither block runs again, which
// lets a screen replace its countdown or tear its labels down safely.
// Dropping the last reference cancels too. Main thread, but for the ticks.
class GuessCountdown {
public:
    static constexpr double kTickSeconds = 1;

    using TickHandler = std::function<void(int secondsLeft)>;
    using CloseHandler = std::function<void()>;

    // Starts counting down from `seconds`, truncated to whole seconds.
    static std::shared_ptr<GuessCountdown> start(double seconds, TickHandler onTick, CloseHandler onClose);
    ~GuessCountdown();

    GuessCountdown(const GuessCountdown&) = delete;
    GuessCountdown& operator=(const GuessCountdown&) = delete;

    void cancel();
    // Until it is cancelled or has closed.
    bool isRunning() const { return !*cancelled_ && !*closed_; }

    // "HH:MM:SS": each part in decimal, with a leading "0" below 10, so
    // 3725 reads "01:02:05" and hours past 99 take the digits they need.
    static std::string text(int seconds);

private:
    struct Token {
        explicit Token() = default;
    };

public:
    explicit GuessCountdown(Token);

private:
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> closed_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<kit::dispatch::DispatchTimer> timer_;
};
