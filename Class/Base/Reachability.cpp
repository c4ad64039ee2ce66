/*
 * Wraps a kit::Reachability source and turns its flags into a NetworkStatus, for a host name, a
 * numeric address, any internet route or the local WiFi link. The factories pair a source with a
 * watch scope that chooses which flag rules apply. startNotifier posts
 * kReachabilityChangedNotification with this object as sender on each change, and the destructor
 * stops it. Status is read fresh from the source at each call, nothing is cached.
 */
#include "Base/Reachability.h"

#include "Foundation/NotificationCenter.h"

namespace {

constexpr const char* kInternetAddress = "0.0.0.0";
// The IPv4 link-local range, used so that only a directly attached link is watched.
constexpr const char* kLinkLocalAddress = "169.254.0.0";

// All three bits must be set together for has() to treat the flags as a transient mobile link.
constexpr kit::ReachabilityFlags kMobileTransientReachable =
    kit::kReachabilityFlagIsWWAN | kit::kReachabilityFlagTransientConnection | kit::kReachabilityFlagReachable;

// True only when every bit in bits is set, so has(f, A | B) is false when f holds only A.
bool has(kit::ReachabilityFlags flags, kit::ReachabilityFlags bits)
{
    return (flags & bits) == bits;
}

}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const std::string& hostName)
{
    return create(kit::Reachability::forTarget(hostName), WatchScope::AnyLink);
}

std::shared_ptr<Reachability> Reachability::reachabilityWithAddress(const std::string& numericAddress)
{
    return create(kit::Reachability::forTarget(numericAddress), WatchScope::AnyLink);
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection()
{
    return reachabilityWithAddress(kInternetAddress);
}

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi()
{
    return create(kit::Reachability::forTarget(kLinkLocalAddress), WatchScope::LocalWiFiOnly);
}

std::shared_ptr<Reachability> Reachability::create(std::shared_ptr<kit::Reachability> source, WatchScope scope)
{
    // A null source gives nullptr, so every object made here has a source that the methods below
    // use without checking.
    if (!source)
        return nullptr;
    return std::make_shared<Reachability>(std::move(source), scope);
}

Reachability::Reachability(std::shared_ptr<kit::Reachability> source, WatchScope scope)
    : source_(std::move(source))
    , localWiFi_(scope == WatchScope::LocalWiFiOnly)
{
}

Reachability::~Reachability()
{
    stopNotifier();
}

bool Reachability::startNotifier()
{
    // The callback keeps only a weak pointer, so a change that arrives after the object is gone
    // posts nothing. weak_from_this needs shared ownership, which create provides.
    return source_->startNotifier([weak = weak_from_this()](kit::ReachabilityFlags) {
        if (auto self = weak.lock())
            kit::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, self.get());
    });
}

void Reachability::stopNotifier()
{
    source_->stopNotifier();
}

NetworkStatus Reachability::currentReachabilityStatus() const
{
    auto flags = source_->flags();
    // Flags that cannot be read count as not reachable.
    if (!flags)
        return NetworkStatus::NotReachable;
    return localWiFi_ ? localWiFiStatusForFlags(*flags) : networkStatusForFlags(*flags);
}

bool Reachability::connectionRequired() const
{
    auto flags = source_->flags();
    return flags && has(*flags, kit::kReachabilityFlagConnectionRequired);
}

NetworkStatus Reachability::networkStatusForFlags(kit::ReachabilityFlags flags)
{
    if (!has(flags, kit::kReachabilityFlagReachable))
        return NetworkStatus::NotReachable;
    const bool connectionRequired = has(flags, kit::kReachabilityFlagConnectionRequired);
    // The mobile case is tested before the WiFi rules, so these flags never report WiFi.
    if (has(flags, kMobileTransientReachable))
        return connectionRequired ? NetworkStatus::WWANConnectionRequired : NetworkStatus::ReachableViaWWAN;
    const bool connectsByItself = (has(flags, kit::kReachabilityFlagConnectionOnTraffic)
                                   || has(flags, kit::kReachabilityFlagConnectionOnDemand))
        && !has(flags, kit::kReachabilityFlagInterventionRequired);
    // Example: Reachable | ConnectionRequired | ConnectionOnTraffic gives ReachableViaWiFi; adding
    // InterventionRequired turns it into NotReachable.
    return !connectionRequired || connectsByItself ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable;
}

NetworkStatus Reachability::localWiFiStatusForFlags(kit::ReachabilityFlags flags)
{
    // Both Reachable and IsDirect must be set; any other flags are ignored.
    return has(flags, kit::kReachabilityFlagReachable | kit::kReachabilityFlagIsDirect) ? NetworkStatus::ReachableViaWiFi
                                                                                        : NetworkStatus::NotReachable;
}
