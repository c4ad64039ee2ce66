/*
 * Queues toasts so that only one occupies the status bar at a time. add() appends a toast, and
 * showWhenFree() shows the front one when the bar is idle; otherwise it polls on the main run loop
 * every kPollSeconds while toasts wait. looking_ marks a pending poll, and generation_ lets
 * resetShared() cancel polls already scheduled.
 */
#include "LB_Utilities/ToastQueue.h"

#include "Foundation/RunLoop.h"
#include "LB_Utilities/StatusBar.h"

#include <utility>

void ToastQueue::showTipMessageWithStatus(const std::string& status, std::shared_ptr<const kit::Image> image)
{
    shared().add({.status = status, .image = std::move(image), .coin = std::nullopt, .secImage = nullptr});
}

void ToastQueue::showTipMessageWithStatus(const std::string& status, std::shared_ptr<const kit::Image> image,
                                          const std::string& coin, std::shared_ptr<const kit::Image> secImage)
{
    shared().add({.status = status, .image = std::move(image), .coin = coin, .secImage = std::move(secImage)});
}

std::size_t ToastQueue::waiting()
{
    return shared().waiting_.size();
}

void ToastQueue::resetShared()
{
    ToastQueue& queue = shared();
    queue.waiting_.clear();
    queue.looking_ = false;
    ++queue.generation_;
}

ToastQueue& ToastQueue::shared()
{
    static ToastQueue queue;
    return queue;
}

void ToastQueue::add(Toast toast)
{
    waiting_.push_back(std::move(toast));
    if (!looking_)
        showWhenFree();
}

void ToastQueue::showWhenFree()
{
    // Cleared first because this call may be the poll itself; it is set again below only when
    // another poll is scheduled.
    looking_ = false;
    if (waiting_.empty())
        return;
    if (!StatusBar::sharedView()->isShowing()) {
        const Toast toast = std::move(waiting_.front());
        waiting_.pop_front();
        if (toast.coin)
            StatusBar::showTipMessageWithStatus(toast.status, toast.image, *toast.coin, toast.secImage);
        else
            StatusBar::showTipMessageWithStatus(toast.status, toast.image);
        // Nothing is left, so no poll is scheduled and the next add() shows at once.
        if (waiting_.empty())
            return;
    }
    looking_ = true;
    kit::RunLoop::main().perform(
        [generation = generation_] {
            ToastQueue& queue = shared();
            // A reset since scheduling bumped generation_, so this stale poll does nothing.
            if (queue.generation_ == generation)
                queue.showWhenFree();
        },
        kPollSeconds);
}
