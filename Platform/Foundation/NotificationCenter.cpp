/*
 * Keeps each observer as a shared Registration holding its owner weakly, the owner's address, the
 * name and sender it filters by, and its block. Every entry point that locks the state first
 * sweeps out registrations whose owner has expired, moving them into a local vector that is
 * released after the mutex, so a captured object's destructor can use the centre. A post copies
 * the matching registrations under the lock and calls their blocks without it, checking each one's
 * active flag and owner again just before the call.
 */
#include "Foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace kit {

namespace {

struct Registration {
    std::weak_ptr<const void> owner;
    // Kept apart from owner because removal compares addresses, which still works after the weak
    // pointer has expired.
    const void* ownerAddress;
    std::string name;
    const void* sender;
    NotificationCenter::Block block;
    // Cleared on removal, so that a delivery already under way skips it.
    std::atomic<bool> active{true};

    bool matches(const std::string& postedName, const void* postedSender) const
    {
        // An empty registered name matches every posted name, and a null registered sender matches
        // every sender; senders are compared by address only.
        return (name.empty() || name == postedName) && (!sender || sender == postedSender);
    }
};

}

struct NotificationCenter::State {
    using Registrations = std::vector<std::shared_ptr<Registration>>;

    std::mutex mutex;
    Registrations registrations;

    // With the mutex held: moves the registrations `shouldRemove` picks, and
    // every one whose owner has gone, into `removed`. The caller lets go of
    // them only once the mutex is released, since what a block captured may
    // reach the centre from its destructor.
    template <typename Predicate>
    void takeOut(Predicate shouldRemove, Registrations& removed)
    {
        std::erase_if(registrations, [&](const std::shared_ptr<Registration>& registration) {
            // An expired owner is taken out whatever the predicate says, so every removal also
            // sweeps.
            if (!registration->owner.expired() && !shouldRemove(*registration))
                return false;
            registration->active = false;
            removed.push_back(registration);
            return true;
        });
    }

    template <typename Predicate>
    void removeIf(Predicate shouldRemove)
    {
        // Declared before the lock, so the removed blocks are destroyed after the lock is
        // released.
        Registrations removed;
        std::lock_guard lock(mutex);
        takeOut(shouldRemove, removed);
    }

    // Passed to takeOut to sweep only the registrations of gone owners.
    static bool none(const Registration&) { return false; }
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
    // Locked once, both to reject a gone owner and to record the address that removal will compare
    // against.
    auto liveOwner = owner.lock();
    if (!liveOwner || !block)
        return;
    auto registration = std::make_shared<Registration>();
    registration->owner = std::move(owner);
    registration->ownerAddress = liveOwner.get();
    registration->name = std::move(name);
    registration->sender = sender;
    registration->block = std::move(block);
    State::Registrations gone;
    std::lock_guard lock(state_->mutex);
    state_->takeOut(State::none, gone);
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

std::size_t NotificationCenter::registrationCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->registrations.size();
}

void NotificationCenter::post(const std::string& name, const void* sender, Value userInfo)
{
    State::Registrations gone;
    State::Registrations matching;
    {
        std::lock_guard lock(state_->mutex);
        state_->takeOut(State::none, gone);
        for (const auto& registration : state_->registrations) {
            if (registration->matches(name, sender))
                matching.push_back(registration);
        }
    }
    const Notification notification{name, sender, std::move(userInfo)};
    for (const auto& registration : matching) {
        // A block earlier in this post may have removed this registration. active is cleared under
        // the lock, so the removal holds for the rest of the loop.
        if (!registration->active)
            continue;
        // The owner is kept alive for the call; if it expired after the snapshot was taken, the
        // block is skipped.
        if (const auto owner = registration->owner.lock())
            registration->block(notification);
    }
}

void NotificationCenter::reset()
{
    state_->removeIf([](const Registration&) { return true; });
}

}
