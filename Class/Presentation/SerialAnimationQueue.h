#pragma once

#include "UI/Animation.h"

#include <deque>
#include <functional>
#include <memory>

// Runs view animations one after another: each animation starts on a later
// turn of the main loop once the one before it has finished (its completion
// has run), and the caller never waits. An animation handed to
// performAnimationsSerially() tells the queue it is done by calling
// runCompletionBlock(); the animate operations do that themselves.
//
// Queued animations do not keep the queue alive; one that runs does, until
// its completion. Main thread only.
class SerialAnimationQueue : public std::enable_shared_from_this<SerialAnimationQueue> {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    static std::shared_ptr<SerialAnimationQueue> create();

    // The forms of kit::View::animate, run in turn.
    void animateWithDuration(double duration, Animations animations);
    void animateWithDuration(double duration, Animations animations, Completion completion);
    void animateWithDuration(double duration, double delay, kit::AnimationOptions options, Animations animations,
                             Completion completion);
    // The spring form. The kit animates without springs: the views reach the
    // same end states over the same delay and duration, in the curve that
    // `options` names, and the damping ratio and initial velocity only shape
    // the motion in between, which is not drawn as a spring here.
    void animateWithDuration(double duration, double delay, double usingSpringWithDamping,
                             double initialSpringVelocity, kit::AnimationOptions options, Animations animations,
                             Completion completion);
    // The delay is asked of `delayBlock` when the animation's turn comes.
    void animateWithDurationBlock(double duration, std::function<double()> delayBlock, kit::AnimationOptions options,
                                  Animations animations, Completion completion);
    // The same, handing `isStopRun` to the delay block.
    void animateWithDurationBlock(double duration, std::function<double(bool& isStopRun)> delayBlock,
                                  std::shared_ptr<bool> isStopRun, kit::AnimationOptions options,
                                  Animations animations, Completion completion);

    // Queues `animation`, which must end by calling runCompletionBlock().
    void performAnimationsSerially(std::function<void()> animation);
    // Runs `completion` (when given) and lets the next animation start.
    void runCompletionBlock(const Completion& completion, bool finished);

    // Whether an animation runs now, and how many wait.
    bool isRunning() const { return running_; }
    std::size_t waitingCount() const { return waiting_.size(); }

    SerialAnimationQueue(const SerialAnimationQueue&) = delete;
    SerialAnimationQueue& operator=(const SerialAnimationQueue&) = delete;

private:
    struct Token {
        explicit Token() = default;
    };

public:
    explicit SerialAnimationQueue(Token) {}

private:
    void animate(double duration, std::function<double()> delay, kit::AnimationOptions options,
                 Animations animations, Completion completion);
    void startNextOnMainQueue();

    std::deque<std::function<void()>> waiting_;
    bool running_ = false;
};
