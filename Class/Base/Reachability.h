#pragma once

#include "Net/Reachability.h"

#include <memory>
#include <string>

// The application's watch of one host (or address): it reads the platform's
// reachability flags, turns them into the network type the session stores,
// and, while its notifier runs, posts "kNetworkReachabilityChangedNotification"
// on the default notification centre (the watcher as sender) at every change
// of the flags, the first report once the host has been looked up. Reports
// arrive on the main loop in its default mode. Releasing a watcher stops its
// notifier.
//
// The flags come from kit::Reachability::forTarget(), which a test can point
// at fakes; create() takes any source directly.
enum class NetworkStatus : int {
    NotReachable = 0,
    ReachableViaWiFi = 1,
    ReachableViaWWAN = 3,
    WWANConnectionRequired = 4,
};

enum class WatchScope {
    AnyLink,
    LocalWiFiOnly,
};

class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    static constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

    // Nothing when the platform gives no source for the target.
    static std::shared_ptr<Reachability> reachabilityWithHostName(const std::string& hostName);
    static std::shared_ptr<Reachability> reachabilityWithAddress(const std::string& numericAddress);
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    static std::shared_ptr<Reachability> reachabilityForLocalWiFi();
    static std::shared_ptr<Reachability> create(std::shared_ptr<kit::Reachability> source, WatchScope scope);

    bool startNotifier();
    void stopNotifier();

    NetworkStatus currentReachabilityStatus() const;
    bool connectionRequired() const;

    static NetworkStatus networkStatusForFlags(kit::ReachabilityFlags flags);
    static NetworkStatus localWiFiStatusForFlags(kit::ReachabilityFlags flags);

    Reachability(std::shared_ptr<kit::Reachability> source, WatchScope scope);
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

private:
    std::shared_ptr<kit::Reachability> source_;
    bool localWiFi_;
};
