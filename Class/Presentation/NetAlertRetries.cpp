#include "Presentation/NetAlertRetries.h"

#include <utility>

std::shared_ptr<NetAlertRetries> NetAlertRetries::create()
{
    return std::make_shared<NetAlertRetries>();
}

void NetAlertRetries::add(std::weak_ptr<kit::AlertViewDelegate> delegate, int tag)
{
    // One who gives up twice while the alert shows asks again once; those
    // gone since they gave up are forgotten, so the list waiting for an
    // alert that has not shown yet does not grow.
    std::erase_if(waiting_, [](const Waiting& entry) { return entry.delegate.expired(); });
    const auto coming = delegate.lock();
    for (const Waiting& entry : waiting_) {
        if (entry.tag == tag && entry.delegate.lock() == coming)
            return;
    }
    waiting_.push_back({std::move(delegate), tag});
}

void NetAlertRetries::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex)
{
    // Each handler drops the shared alert (the alert holds this delegate
    // while it calls it) and sends its request again; one that gives up anew
    // finds a fresh alert with fresh waiters.
    const std::vector<Waiting> waiting = std::exchange(waiting_, {});
    for (const Waiting& entry : waiting) {
        if (const auto delegate = entry.delegate.lock()) {
            alert.setTag(entry.tag);
            delegate->alertViewClickedButtonAtIndex(alert, buttonIndex);
        }
    }
}
