/*
 * Chooses the watch for a target: a test's factory when one is installed, otherwise the system's
 * host watch wrapped for airplane mode.
 */
#include "Net/Reachability.h"

#include "Net/AirplaneModeReachability.h"
#include "Net/HostReachability.h"

#include <mutex>

namespace kit {

namespace {

std::mutex factoryMutex;
Reachability::Factory testFactory;

}

std::shared_ptr<Reachability> Reachability::forTarget(const std::string& target)
{
    if (target.empty())
        return nullptr;
    // The factory is copied under the lock and called outside it, so it may itself call
    // setFactoryForTesting.
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = testFactory;
    }
    if (factory)
        return factory(target);
    return AirplaneModeReachability::wrap(HostReachability::create(target));
}

void Reachability::setFactoryForTesting(Factory factory)
{
    std::lock_guard lock(factoryMutex);
    testFactory = std::move(factory);
}

}
