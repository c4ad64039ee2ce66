/*
 * Sends both toast forms into one process-wide queue. add() appends a toast and, unless a look is
 * already pending, calls showWhenFree(). When StatusBar is idle, showWhenFree() shows the front
 * toast; otherwise it schedules itself again on the main run loop. A generation counter lets
 * resetShared() cancel every callback scheduled before it.
 */
#include "Presentation/ToastQueue.h"

#include "Foundation/RunLoop.h"
#include "Presentation/StatusBar.h"
#include "UI/Application.h"

#include <utility>

void ToastQueue::showTipMessageWithStatus(const std::string& status, std::shared_ptr<const kit::Image> image,
                                          Shown shown)
{
    // An empty coin marks the plain form, and showWhenFree() picks the StatusBar overload by
    // whether coin is set.
    shared().add({.status = status,
                  .image = std::move(image),
                  .coin = std::nullopt,
                  .secImage = nullptr,
                  .shown = std::move(shown)});
}

void ToastQueue::showTipMessageWithStatus(const std::string& status, std::shared_ptr<const kit::Image> image,
                                          const std::string& coin, std::shared_ptr<const kit::Image> secImage,
                                          Shown shown)
{
    shared().add({.status = status,
                  .image = std::move(image),
                  .coin = coin,
                  .secImage = std::move(secImage),
                  .shown = std::move(shown)});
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
    // While looking_ is true a delayed look is already pending and will reach this toast, so no
    // second chain starts.
    if (!looking_)
        showWhenFree();
}

void ToastQueue::showWhenFree()
{
    // Cleared first because this call is the look the flag stood for; it is set again only when
    // another look is scheduled below.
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
        if (toast.shown)
            tellShownLater(toast.shown);
        if (waiting_.empty())
            return;
    }
    looking_ = true;
    kit::RunLoop::main().perform(
        [generation = generation_] {
            ToastQueue& queue = shared();
            if (queue.generation_ == generation)
                queue.showWhenFree();
        },
        kPollSeconds);
}

void ToastQueue::tellShownLater(Shown shown) const
{
    // Fires after the toast's own StatusBar::kShowSeconds; a reset or a termination request in
    // between drops it.
    kit::RunLoop::main().perform(
        [generation = generation_, shown = std::move(shown)] {
            if (shared().generation_ == generation && !kit::Application::isTerminationRequested())
                shown();
        },
        StatusBar::kShowSeconds);
}
