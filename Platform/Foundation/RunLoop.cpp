/*
 * Runs timers, delayed blocks and queued blocks in modes on one thread, with State under one mutex
 * that other threads post into. A turn of runMode takes, under the lock, the due timers and
 * delayed blocks of its mode, sorted by fire date and creation order, and the queued blocks of its
 * mode. It then runs them outside the lock, with the turn-end observers last. If nothing is due,
 * it waits for the next fire date, the deadline, a post, wakeUp or stop. reset bumps a generation,
 * so a turn in progress stops running what it took.
 */
#include "Foundation/RunLoop.h"

#include <algorithm>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace kit {

namespace {

// A loop with nothing scheduled still wakes this often, which keeps the
// conversion of far deadlines to a wait duration in range.
constexpr double kMaxWaitSeconds = 3600;
// An infinite deadline means none; the wait is clamped to kMaxWaitSeconds, so infinity minus now
// never reaches the wait.
constexpr Clock::TimePoint kDistantFuture = std::numeric_limits<double>::infinity();

bool runsIn(Mode scheduled, Mode running)
{
    // Work scheduled in Common runs in every mode; otherwise only in its own.
    return scheduled == Mode::Common || scheduled == running;
}

Mode combined(Mode a, Mode b)
{
    // Adding the same timer in two different modes makes it Common, so it runs in every mode, not
    // just those two.
    return a == b ? a : Mode::Common;
}

struct ScheduledTimer {
    std::shared_ptr<Timer> timer;
    Mode mode;
    // Breaks ties between equal fire dates by the order of scheduling; timers and delayed blocks
    // share one counter.
    std::uint64_t order;
};

struct DelayedBlock {
    Clock::TimePoint fireDate;
    std::uint64_t order;
    Mode mode;
    std::function<void()> block;
};

struct QueuedBlock {
    Mode mode;
    std::function<void()> block;
};

// A timer or delayed block whose fire date passed when a turn began.
struct DueWork {
    Clock::TimePoint fireDate;
    std::uint64_t order;
    std::shared_ptr<Timer> timer;
    std::function<void()> block;
};

}

struct RunLoop::State {
    mutable std::mutex mutex;
    std::condition_variable wakeCondition;
    std::vector<ScheduledTimer> timers;
    std::vector<DelayedBlock> delayed;
    std::deque<QueuedBlock> queued;
    std::vector<std::function<void()>> turnEndObservers;
    std::shared_ptr<const std::function<void()>> wakeHook;
    std::uint64_t nextOrder = 0;
    // Changes on reset(), so that a turn in progress drops the work it took.
    std::uint64_t generation = 0;
    // Set by each post and cleared after a wait, so a post that lands between taking work and
    // waiting still ends the wait.
    bool wakeRequested = false;
    bool stopRequested = false;
    Mode currentMode = Mode::Default;
    std::thread::id thread = std::this_thread::get_id();

    bool hasQueuedBlockLocked(Mode mode) const
    {
        return std::any_of(queued.begin(), queued.end(),
                           [mode](const QueuedBlock& queuedBlock) { return runsIn(queuedBlock.mode, mode); });
    }

    bool nextFireDateLocked(Mode mode, Clock::TimePoint& date) const
    {
        bool found = false;
        auto consider = [&](Clock::TimePoint candidate) {
            if (!found || candidate < date)
                date = candidate;
            found = true;
        };
        for (const auto& scheduled : timers) {
            // Invalidated timers are ignored; they are removed only when a turn takes its work.
            if (scheduled.timer->isValid() && runsIn(scheduled.mode, mode))
                consider(scheduled.timer->fireDate());
        }
        for (const auto& delayedBlock : delayed) {
            if (runsIn(delayedBlock.mode, mode))
                consider(delayedBlock.fireDate);
        }
        return found;
    }

    // Takes the work a turn in `mode` at time `now` runs: the due timers and
    // delayed blocks, sorted by fire date, and the queued blocks in order.
    std::uint64_t takeTurnWorkLocked(Mode mode, Clock::TimePoint now, std::vector<DueWork>& due,
                                     std::vector<std::function<void()>>& blocks)
    {
        std::erase_if(timers, [](const ScheduledTimer& scheduled) { return !scheduled.timer->isValid(); });
        for (const auto& scheduled : timers) {
            // Due timers stay scheduled and are only shared into the turn, while due delayed
            // blocks are moved out.
            if (runsIn(scheduled.mode, mode) && scheduled.timer->fireDate() <= now)
                due.push_back({scheduled.timer->fireDate(), scheduled.order, scheduled.timer, nullptr});
        }
        std::erase_if(delayed, [&](DelayedBlock& delayedBlock) {
            if (!runsIn(delayedBlock.mode, mode) || delayedBlock.fireDate > now)
                return false;
            due.push_back({delayedBlock.fireDate, delayedBlock.order, nullptr, std::move(delayedBlock.block)});
            return true;
        });
        // A timer at 5.0 with order 3 runs before a block at 5.0 with order 7.
        std::sort(due.begin(), due.end(), [](const DueWork& a, const DueWork& b) {
            return a.fireDate != b.fireDate ? a.fireDate < b.fireDate : a.order < b.order;
        });
        // Blocks of other modes stay queued, in post order, for a turn in their mode.
        std::erase_if(queued, [&](QueuedBlock& queuedBlock) {
            if (!runsIn(queuedBlock.mode, mode))
                return false;
            blocks.push_back(std::move(queuedBlock.block));
            return true;
        });
        return generation;
    }

    // Wakes a wait in runMode or waitForPost, and the host through the hook.
    void notifyWake()
    {
        wakeCondition.notify_all();
        // The hook is copied under the lock and called outside it. The shared pointer keeps it
        // alive even if setWakeHook replaces it meanwhile.
        std::shared_ptr<const std::function<void()>> hook;
        {
            std::lock_guard lock(mutex);
            hook = wakeHook;
        }
        if (hook)
            (*hook)();
    }

    bool isGeneration(std::uint64_t expected) const
    {
        std::lock_guard lock(mutex);
        return generation == expected;
    }

    void runTurnWork(Clock::TimePoint now, std::vector<DueWork>& due, std::vector<std::function<void()>>& blocks,
                     std::uint64_t turnGeneration)
    {
        for (auto& work : due) {
            // Checked before each item, so a block that calls reset drops the rest of the turn,
            // observers included.
            if (!isGeneration(turnGeneration))
                return;
            if (work.timer)
                fireTimer(*work.timer, now);
            else
                work.block();
        }
        for (auto& block : blocks) {
            if (!isGeneration(turnGeneration))
                return;
            block();
        }
        // Observers are copied, so one may add others; they run only after a turn that had work.
        std::vector<std::function<void()>> observers;
        {
            std::lock_guard lock(mutex);
            observers = turnEndObservers;
        }
        for (auto& observer : observers)
            observer();
    }

    static void fireTimer(Timer& timer, Clock::TimePoint now)
    {
        // A loop run from inside an earlier block of this turn may have fired
        // the timer already and moved its fire date on.
        if (!timer.isValid() || timer.fireDate() > now)
            return;
        timer.fire();
        // A repeating timer gets its next fire date after now.
        if (timer.isValid() && timer.repeats())
            timer.setFireDate(timer.nextFireDateAfter(now));
    }
};

RunLoop& RunLoop::main()
{
    // Never destroyed: blocks still queued when the process exits hold objects
    // whose destructors use other shared services, which may be gone by then.
    static RunLoop* const mainLoop = new RunLoop;
    return *mainLoop;
}

RunLoop::RunLoop()
    : state_(std::make_unique<State>())
{
}

RunLoop::~RunLoop() = default;

void RunLoop::addTimer(std::shared_ptr<Timer> timer, Mode mode)
{
    // Timers may be added only on the loop thread. Adding one again merges its mode and keeps its
    // first order.
    assert(isLoopThread());
    if (!timer || !timer->isValid())
        return;
    {
        std::lock_guard lock(state_->mutex);
        auto existing = std::find_if(state_->timers.begin(), state_->timers.end(),
                                     [&](const ScheduledTimer& scheduled) { return scheduled.timer == timer; });
        if (existing != state_->timers.end())
            existing->mode = combined(existing->mode, mode);
        else
            state_->timers.push_back({std::move(timer), mode, state_->nextOrder++});
        state_->wakeRequested = true;
    }
    state_->notifyWake();
}

// Callable from any thread. A positive delay schedules the block at now plus the delay; zero or a
// negative delay queues it for the next turn in its mode.
void RunLoop::perform(std::function<void()> block, double delaySeconds, Mode mode)
{
    if (!block)
        return;
    {
        std::lock_guard lock(state_->mutex);
        if (delaySeconds > 0)
            state_->delayed.push_back({Clock::now() + delaySeconds, state_->nextOrder++, mode, std::move(block)});
        else
            state_->queued.push_back({mode, std::move(block)});
        state_->wakeRequested = true;
    }
    state_->notifyWake();
}

void RunLoop::addTurnEndObserver(std::function<void()> observer)
{
    if (!observer)
        return;
    std::lock_guard lock(state_->mutex);
    // Observers stay until reset.
    state_->turnEndObservers.push_back(std::move(observer));
}

// Returns true after one turn that ran work. It returns false when the virtual clock has nothing
// due, or when stop or the deadline ends the wait; a stop stays requested until run consumes it or
// reset clears it.
bool RunLoop::runMode(Mode mode, Clock::TimePoint deadline)
{
    assert(mode != Mode::Common);
    Mode previousMode;
    {
        std::lock_guard lock(state_->mutex);
        previousMode = state_->currentMode;
        state_->currentMode = mode;
        // The thread that runs the loop becomes the loop thread for isLoopThread and addTimer.
        state_->thread = std::this_thread::get_id();
    }
    // Restores the outer mode when a nested runMode, called from a block, returns.
    struct RestoreMode {
        State& state;
        Mode mode;
        ~RestoreMode()
        {
            std::lock_guard lock(state.mutex);
            state.currentMode = mode;
        }
    } restore{*state_, previousMode};

    while (true) {
        Clock::TimePoint now = Clock::now();
        std::vector<DueWork> due;
        std::vector<std::function<void()>> blocks;
        std::uint64_t generation;
        {
            std::lock_guard lock(state_->mutex);
            generation = state_->takeTurnWorkLocked(mode, now, due, blocks);
        }
        if (!due.empty() || !blocks.empty()) {
            state_->runTurnWork(now, due, blocks, generation);
            return true;
        }
        // Under the virtual clock nothing waits in real time; the host moves time itself.
        if (Clock::isVirtual())
            return false;

        std::unique_lock lock(state_->mutex);
        // These checks come after taking work, so work already due runs even past the deadline or
        // after stop.
        if (state_->stopRequested || now >= deadline)
            return false;
        Clock::TimePoint wakeDate = deadline;
        Clock::TimePoint fireDate = deadline;
        if (state_->nextFireDateLocked(mode, fireDate))
            wakeDate = std::min(wakeDate, fireDate);
        // With the next timer 2.5 s away and no deadline, the wait is 2.5 s; with nothing
        // scheduled, 3600 s.
        std::chrono::duration<double> wait(std::clamp(wakeDate - now, 0.0, kMaxWaitSeconds));
        state_->wakeCondition.wait_for(lock, wait, [&] {
            return state_->wakeRequested || state_->stopRequested || state_->hasQueuedBlockLocked(mode);
        });
        // Cleared whatever ended the wait, before the loop takes work again.
        state_->wakeRequested = false;
    }
}

void RunLoop::run()
{
    while (true) {
        {
            std::lock_guard lock(state_->mutex);
            // The stop is consumed here, so a later run starts afresh.
            if (state_->stopRequested) {
                state_->stopRequested = false;
                return;
            }
        }
        // Under the virtual clock runMode does not wait, so waiting for
        // another thread's post keeps this from spinning.
        if (!runMode(Mode::Default, kDistantFuture) && Clock::isVirtual()) {
            // Waits up to 3600 real seconds for a post before the next turn.
            auto seconds = std::chrono::duration<double>(kMaxWaitSeconds);
            waitForPost(Mode::Default, std::chrono::steady_clock::now()
                                           + std::chrono::duration_cast<std::chrono::steady_clock::duration>(seconds));
        }
    }
}

void RunLoop::stop()
{
    {
        std::lock_guard lock(state_->mutex);
        // Callable from any thread; it ends both a waiting runMode and run.
        state_->stopRequested = true;
    }
    state_->notifyWake();
}

void RunLoop::wakeUp()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->wakeRequested = true;
    }
    state_->notifyWake();
}

void RunLoop::setWakeHook(std::function<void()> hook)
{
    std::lock_guard lock(state_->mutex);
    // An empty function removes the hook.
    state_->wakeHook = hook ? std::make_shared<const std::function<void()>>(std::move(hook)) : nullptr;
}

// Returns true when a post, stop or queued block of the mode ended the wait, and false at the real
// deadline; it consumes wakeRequested either way.
bool RunLoop::waitForPost(Mode mode, std::chrono::steady_clock::time_point realDeadline)
{
    std::unique_lock lock(state_->mutex);
    bool woken = state_->wakeCondition.wait_until(lock, realDeadline, [&] {
        return state_->wakeRequested || state_->stopRequested || state_->hasQueuedBlockLocked(mode);
    });
    state_->wakeRequested = false;
    return woken;
}

Mode RunLoop::currentMode() const
{
    std::lock_guard lock(state_->mutex);
    return state_->currentMode;
}

bool RunLoop::isLoopThread() const
{
    std::lock_guard lock(state_->mutex);
    return state_->thread == std::this_thread::get_id();
}

bool RunLoop::nextFireDate(Mode mode, Clock::TimePoint& date) const
{
    std::lock_guard lock(state_->mutex);
    return state_->nextFireDateLocked(mode, date);
}

// Drops all timers, blocks, observers and the hook, and clears stop and wake. It makes the calling
// thread the loop thread and invalidates every dropped timer.
void RunLoop::reset()
{
    std::vector<ScheduledTimer> timers;
    std::vector<DelayedBlock> delayed;
    std::deque<QueuedBlock> queued;
    std::vector<std::function<void()>> observers;
    {
        std::lock_guard lock(state_->mutex);
        timers.swap(state_->timers);
        delayed.swap(state_->delayed);
        queued.swap(state_->queued);
        observers.swap(state_->turnEndObservers);
        state_->wakeHook.reset();
        ++state_->generation;
        state_->wakeRequested = false;
        state_->stopRequested = false;
        state_->currentMode = Mode::Default;
        state_->thread = std::this_thread::get_id();
    }
    // The dropped blocks are destroyed here, outside the lock, since what
    // they captured may queue work on this loop as it goes.
    for (auto& scheduled : timers)
        scheduled.timer->invalidate();
}

}
