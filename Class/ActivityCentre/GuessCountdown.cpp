/*
 * Runs the countdown on a dispatch timer whose handler owns the count and copies of the shared
 * cancelled and closed flags, and reaches its own timer only through a weak link. Each tick and
 * the close are posted to the main queue, and the cancelled flag is read again there before a
 * handler runs. The countdown owns the timer, so the destructor's cancel() can stop it. text()
 * formats a count for the label.
 */
#include "ActivityCentre/GuessCountdown.h"

#include "Foundation/Dispatch.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kPaddedBelow = 10;

std::string part(int value)
{
    // Pads one digit only: 7 reads "07", 12 reads "12", and 125 reads "125".
    return std::string(value < kPaddedBelow ? "0" : "").append(std::to_string(value));
}

int wholeSeconds(double seconds)
{
    // NaN, zero and negative seconds start the count at 0, so the first tick already closes.
    if (std::isnan(seconds) || seconds <= 0)
        return 0;
    constexpr double kMost = std::numeric_limits<int>::max();
    // Clamped to INT_MAX before the cast so that a huge count cannot overflow it; 2.9 truncates to
    // 2.
    return static_cast<int>(std::trunc(std::fmin(seconds, kMost)));
}

}

GuessCountdown::GuessCountdown(Token) {}

GuessCountdown::~GuessCountdown()
{
    cancel();
}

std::shared_ptr<GuessCountdown> GuessCountdown::start(double seconds, TickHandler onTick, CloseHandler onClose)
{
    auto countdown = std::make_shared<GuessCountdown>(Token{});
    auto count = std::make_shared<std::atomic<int>>(wholeSeconds(seconds));
    auto cancelled = countdown->cancelled_;
    auto closed = countdown->closed_;
    // The timer's handler reaches the timer through a weak reference: the
    // countdown owns the timer, and the timer its handler.
    auto timer = std::make_shared<std::weak_ptr<kit::dispatch::DispatchTimer>>();
    countdown->timer_ = kit::dispatch::DispatchTimer::create(
        0, kTickSeconds, [count, cancelled, closed, timer, onTick = std::move(onTick), onClose = std::move(onClose)] {
            // fetch_sub returns the value before the decrement, so a count of 3 lets the ticks see
            // 3, 2, 1 and then 0.
            const int left = count->fetch_sub(1);
            if (left <= 0) {
                *closed = true;
                if (auto running = timer->lock())
                    running->cancel();
                kit::dispatch::main([cancelled, onClose] {
                    // Checked on the main queue when the block runs, not when it was posted, so a
                    // cancel() in between drops it.
                    if (!*cancelled)
                        onClose();
                });
                return;
            }
            kit::dispatch::main([cancelled, onTick, left] {
                if (!*cancelled)
                    onTick(left);
            });
        });
    *timer = countdown->timer_;
    countdown->timer_->resume();
    return countdown;
}

void GuessCountdown::cancel()
{
    *cancelled_ = true;
    if (timer_)
        timer_->cancel();
}

std::string GuessCountdown::text(int seconds)
{
    const int hours = seconds / kSecondsPerHour;
    const int minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
    return part(hours) + ":" + part(minutes) + ":" + part(seconds % kSecondsPerMinute);
}
