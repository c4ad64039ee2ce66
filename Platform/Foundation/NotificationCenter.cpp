#include "Foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace kit {

namespace {

struct Registration {
    std::weak_ptr<const void> owner;
    const void* ownerAddress;
    std::string name;
    const void* sender;
    NotificationCenter::Block block;
    // Cleared on removal, so that a delivery already under way skips it.
    std::atomic<bool> active{true};

    bool matches(const std::string& postedName, const void* postedSender) const
    {
        return (name.empty() || name == postedName) && (!sender || sender == postedSender);
    }
};

}

struct NotificationCenter::State {
    std::mutex mutex;
    std::vector<std::shared_ptr<Registration>> registrations;

    template <typename Predicate>
    void removeIf(Predicate shouldRemove)
    {
        std::vector<std::shared_ptr<Registration>> removed;
        std::lock_guard lock(mutex);
        std::erase_if(registrations, [&](const std::shared_ptr<Registration>& registration) {
            if (!shouldRemove(*registration))
                return false;
            registration->active = false;
            removed.push_back(registration);
            return true;
        });
    }
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: observers leave it from their destructors, which can run
    // while the process's other shared objects are being destroyed at exit.
    static NotificationCenter* const center = new NotificationCenter;
    return *center;
}

NotificationCenter::NotificationCenter()
    : state_(std::make_unique<State>())
{
}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(std::weak_ptr<const void> owner, std::string name, Block block,
                                     const void* sender)
{
    auto liveOwner = owner.lock();
    if (!liveOwner || !block)
        return;
    auto registration = std::make_shared<Registration>();
    registration->owner = std::move(owner);
    registration->ownerAddress = liveOwner.get();
    registration->name = std::move(name);
    registration->sender = sender;
    registration->block = std::move(block);
    std::lock_guard lock(state_->mutex);
    state_->registrations.push_back(std::move(registration));
}

void NotificationCenter::removeObserver(const void* owner)
{
    state_->removeIf([owner](const Registration& registration) { return registration.ownerAddress == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name)
{
    state_->removeIf([&](const Registration& registration) {
        return registration.ownerAddress == owner && registration.name == name;
    });
}

std::size_t NotificationCenter::observerCount(const void* owner, const std::string& name) const
{
    std::lock_guard lock(state_->mutex);
    const auto& registrations = state_->registrations;
    return std::size_t(std::count_if(registrations.begin(), registrations.end(), [&](const auto& registration) {
        return registration->ownerAddress == owner && registration->name == name;
    }));
}

void NotificationCenter::post(const std::string& name, const void* sender, Value userInfo)
{
    std::vector<std::shared_ptr<Registration>> matching;
    {
        std::lock_guard lock(state_->mutex);
        for (const auto& registration : state_->registrations) {
            if (registration->matches(name, sender))
                matching.push_back(registration);
        }
    }
    const Notification notification{name, sender, std::move(userInfo)};
    bool ownerGone = false;
    for (const auto& registration : matching) {
        if (!registration->active)
            continue;
        auto owner = registration->owner.lock();
        if (!owner) {
            ownerGone = true;
            continue;
        }
        registration->block(notification);
    }
    if (ownerGone)
        state_->removeIf([](const Registration& registration) { return registration.owner.expired(); });
}

void NotificationCenter::reset()
{
    state_->removeIf([](const Registration&) { return true; });
}

}
