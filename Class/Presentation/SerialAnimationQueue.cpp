/*
 * Closures queue in waiting_ and run one at a time. performAnimationsSerially() starts the chain
 * only when nothing runs. Each animate form wraps its closure so that kit::View::animate's
 * completion calls runCompletionBlock(), which either clears running_ or dispatches the next
 * closure to a later main-loop turn. Queued closures hold the queue weakly and a running one holds
 * it strongly through its completion, so a queue its owner drops discards what still waits.
 */
#include "Presentation/SerialAnimationQueue.h"

#include "Foundation/Dispatch.h"
#include "UI/View.h"

std::shared_ptr<SerialAnimationQueue> SerialAnimationQueue::create()
{
    // The constructor needs the private Token, so queues come only from here, always owned by a
    // shared_ptr as weak_from_this() needs.
    return std::make_shared<SerialAnimationQueue>(Token{});
}

void SerialAnimationQueue::animateWithDuration(double duration, Animations animations)
{
    std::weak_ptr<SerialAnimationQueue> weak = weak_from_this();
    performAnimationsSerially([weak, duration, animations = std::move(animations)] {
        if (auto queue = weak.lock()) {
            // The completion keeps the queue alive until the animation ends, and this form always
            // passes finished as true, whatever the kit reports.
            kit::View::animate(duration, animations, [queue](bool) { queue->runCompletionBlock({}, true); });
        }
    });
}

void SerialAnimationQueue::animateWithDuration(double duration, Animations animations, Completion completion)
{
    // No delay: the delay block answers 0 when the turn comes.
    animate(duration, [] { return 0.0; }, kit::AnimationOptions::None, std::move(animations), std::move(completion));
}

void SerialAnimationQueue::animateWithDuration(double duration, double delay, kit::AnimationOptions options,
                                               Animations animations, Completion completion)
{
    animate(duration, [delay] { return delay; }, options, std::move(animations), std::move(completion));
}

void SerialAnimationQueue::animateWithDuration(double duration, double delay, double /*usingSpringWithDamping*/,
                                               double /*initialSpringVelocity*/, kit::AnimationOptions options,
                                               Animations animations, Completion completion)
{
    animateWithDuration(duration, delay, options, std::move(animations), std::move(completion));
}

void SerialAnimationQueue::animateWithDurationBlock(double duration, std::function<double()> delayBlock,
                                                    kit::AnimationOptions options, Animations animations,
                                                    Completion completion)
{
    animate(duration, std::move(delayBlock), options, std::move(animations), std::move(completion));
}

void SerialAnimationQueue::animateWithDurationBlock(double duration,
                                                    std::function<double(bool& isStopRun)> delayBlock,
                                                    std::shared_ptr<bool> isStopRun, kit::AnimationOptions options,
                                                    Animations animations, Completion completion)
{
    // Without a caller's flag a fresh false one is made, so the delay block always has a bool to
    // read or set; a flag the caller shares carries what the block sets between turns.
    auto flag = isStopRun ? std::move(isStopRun) : std::make_shared<bool>(false);
    animate(
        duration, [delayBlock = std::move(delayBlock), flag] { return delayBlock ? delayBlock(*flag) : 0.0; },
        options, std::move(animations), std::move(completion));
}

void SerialAnimationQueue::animate(double duration, std::function<double()> delay, kit::AnimationOptions options,
                                   Animations animations, Completion completion)
{
    std::weak_ptr<SerialAnimationQueue> weak = weak_from_this();
    performAnimationsSerially([weak, duration, delay = std::move(delay), options, animations = std::move(animations),
                               completion = std::move(completion)] {
        auto queue = weak.lock();
        // The queue is gone, so nothing animates and, with no runCompletionBlock() call, the chain
        // stops here.
        if (!queue) {
            return;
        }
        // The delay is asked for only now, when this animation's turn comes, not when it was
        // queued.
        const double delaySeconds = delay ? delay() : 0.0;
        kit::View::animate(duration, delaySeconds, options, animations,
                           [queue, completion](bool finished) { queue->runCompletionBlock(completion, finished); });
    });
}

void SerialAnimationQueue::performAnimationsSerially(std::function<void()> animation)
{
    waiting_.push_back(std::move(animation));
    // Only the first closure queued while idle starts the chain; later ones wait for
    // runCompletionBlock().
    if (!running_) {
        running_ = true;
        startNextOnMainQueue();
    }
}

void SerialAnimationQueue::runCompletionBlock(const Completion& completion, bool finished)
{
    if (completion) {
        completion(finished);
    }
    // The completion runs before the next start, so animations it queues join the same chain; with
    // nothing waiting, running_ drops and the next queued closure restarts the chain.
    if (waiting_.empty()) {
        running_ = false;
    } else {
        startNextOnMainQueue();
    }
}

void SerialAnimationQueue::startNextOnMainQueue()
{
    std::weak_ptr<SerialAnimationQueue> weak = weak_from_this();
    // Dispatching defers the start to a later main-loop turn, so the next animation never begins
    // inside the previous one's completion.
    kit::dispatch::main([weak] {
        const auto queue = weak.lock();
        if (!queue || queue->waiting_.empty()) {
            return;
        }
        auto next = std::move(queue->waiting_.front());
        queue->waiting_.pop_front();
        next();
    });
}
