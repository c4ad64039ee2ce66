/*
 * Keeps open tasks in a map ordered by rising identifier, so expiry reaches them in the order they
 * were begun. Entering the background sets a deadline and schedules a timer on the main loop that
 * calls expire(); returning to the foreground cancels that timer. After expiry, begin() grants
 * nothing until the next change of state clears the flag.
 */
#include "Device/BackgroundTasks.h"

#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"

#include <algorithm>
#include <vector>

namespace kit {

std::shared_ptr<BackgroundTasks> BackgroundTasks::create()
{
    return std::make_shared<BackgroundTasks>(Token());
}

BackgroundTasks::BackgroundTasks(Token)
{
}

BackgroundTasks::Identifier BackgroundTasks::begin(std::function<void()> expirationHandler)
{
    if (expired_)
        return kInvalidIdentifier;
    // Pre-incrementing from kInvalidIdentifier makes the first task 1, so 0 is never handed out.
    const Identifier identifier = ++lastIdentifier_;
    tasks_.emplace(identifier, Task{std::move(expirationHandler)});
    return identifier;
}

void BackgroundTasks::end(Identifier identifier)
{
    tasks_.erase(identifier);
}

double BackgroundTasks::timeRemaining() const
{
    if (!inBackground_)
        return kUnlimitedSeconds;
    // Clamped at zero: 605 s after entering the background, with the 600 s limit, this gives 0
    // rather than -5.
    return std::max(0.0, deadline_ - Clock::now());
}

std::size_t BackgroundTasks::openTaskCount() const
{
    return tasks_.size();
}

void BackgroundTasks::didEnterBackground()
{
    // A repeated call keeps the deadline already running instead of granting a fresh stay.
    if (inBackground_)
        return;
    inBackground_ = true;
    expired_ = false;
    deadline_ = Clock::now() + kTimeLimitSeconds;
    std::weak_ptr<BackgroundTasks> weakSelf = weak_from_this();
    // The timer holds only a weak pointer, so the list can be destroyed while the timer is still
    // scheduled, and the timer then does nothing.
    expirationTimer_ = Timer::create(kTimeLimitSeconds, false, [weakSelf](Timer&) {
        if (auto self = weakSelf.lock())
            self->expire();
    });
    // The stay runs out whatever the loop is doing, a drag included.
    RunLoop::main().addTimer(expirationTimer_, Mode::Common);
}

void BackgroundTasks::willEnterForeground()
{
    inBackground_ = false;
    expired_ = false;
    if (expirationTimer_)
        expirationTimer_->invalidate();
    expirationTimer_.reset();
}

void BackgroundTasks::endAll()
{
    tasks_.clear();
    if (expirationTimer_)
        expirationTimer_->invalidate();
    expirationTimer_.reset();
}

void BackgroundTasks::expire()
{
    // Set first, so a handler that tries to begin a new task gets kInvalidIdentifier.
    expired_ = true;
    expirationTimer_.reset();
    // Handlers usually end their own task, and may begin or end others; run
    // over a copy and take each task out before its handler runs.
    std::vector<Identifier> open;
    for (const auto& [identifier, task] : tasks_)
        open.push_back(identifier);
    for (Identifier identifier : open) {
        auto found = tasks_.find(identifier);
        if (found == tasks_.end())
            continue;
        auto handler = std::move(found->second.expirationHandler);
        tasks_.erase(found);
        if (handler)
            handler();
    }
}

}
