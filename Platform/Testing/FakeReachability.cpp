/*
 * Plays a reachability watch for tests: the test sets the flags, and a started notifier is sent
 * each known value through the main run loop. A generation counter ties each queued report to the
 * notifier session that queued it.
 */
#include "Testing/FakeReachability.h"

#include "Foundation/RunLoop.h"

namespace kit {

std::shared_ptr<FakeReachability> FakeReachability::create(std::string target, std::optional<ReachabilityFlags> flags)
{
    return std::make_shared<FakeReachability>(std::move(target), flags);
}

FakeReachability::FakeReachability(std::string target, std::optional<ReachabilityFlags> flags)
    : target_(std::move(target))
    , flags_(flags)
{
}

void FakeReachability::setFlags(ReachabilityFlags flags)
{
    // Setting the flags it already has reports nothing.
    if (flags_ == flags)
        return;
    flags_ = flags;
    if (handler_)
        report(flags);
}

void FakeReachability::setUnreadable()
{
    // It reports nothing; only later flags() calls see the change.
    flags_.reset();
}

bool FakeReachability::startNotifier(ChangeHandler handler)
{
    handler_ = std::move(handler);
    // Raising the generation makes reports queued for an earlier handler stale.
    ++generation_;
    if (flags_)
        report(*flags_);
    return true;
}

void FakeReachability::stopNotifier()
{
    handler_ = nullptr;
    ++generation_;
}

// A report queued before the notifier stopped or restarted is dropped.
void FakeReachability::report(ReachabilityFlags flags)
{
    RunLoop::main().perform(
        [weak = weak_from_this(), generation = generation_, flags] {
            auto self = weak.lock();
            if (!self || self->generation_ != generation || !self->handler_)
                return;
            // The copy keeps the handler alive even if it stops or restarts the notifier while
            // running.
            auto handler = self->handler_;
            handler(flags);
        },
        0, Mode::Default);
}

}
