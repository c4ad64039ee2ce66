#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// A source of reachability flags for one target (a host name or a numeric
// address): whether traffic to it can leave the device, and how. The flags
// are the platform's bits below. A source reports on the main run loop, in
// Mode::Default: once when the target has first been looked up, then at every
// change of the flags, until its notifier is stopped or the source is gone.
//
// forTarget() gives the system's watch (HostReachability, as airplane mode
// lets it be seen: AirplaneModeReachability); a test installs a factory of
// fakes instead (see Testing/FakeReachability.h).
namespace kit {

using ReachabilityFlags = std::uint32_t;

inline constexpr ReachabilityFlags kReachabilityFlagTransientConnection = 1u << 0;
inline constexpr ReachabilityFlags kReachabilityFlagReachable = 1u << 1;
inline constexpr ReachabilityFlags kReachabilityFlagConnectionRequired = 1u << 2;
inline constexpr ReachabilityFlags kReachabilityFlagConnectionOnTraffic = 1u << 3;
inline constexpr ReachabilityFlags kReachabilityFlagInterventionRequired = 1u << 4;
inline constexpr ReachabilityFlags kReachabilityFlagConnectionOnDemand = 1u << 5;
inline constexpr ReachabilityFlags kReachabilityFlagIsLocalAddress = 1u << 16;
inline constexpr ReachabilityFlags kReachabilityFlagIsDirect = 1u << 17;
inline constexpr ReachabilityFlags kReachabilityFlagIsWWAN = 1u << 18;

class Reachability {
public:
    using Factory = std::function<std::shared_ptr<Reachability>(const std::string& target)>;
    using ChangeHandler = std::function<void(ReachabilityFlags)>;

    // The watch for a host name or numeric address; nothing for an empty target.
    static std::shared_ptr<Reachability> forTarget(const std::string& target);
    // Makes forTarget() use `factory`; an empty factory restores the system's.
    static void setFactoryForTesting(Factory factory);

    virtual ~Reachability() = default;

    // The current flags; nothing while they cannot be read (not looked up yet).
    virtual std::optional<ReachabilityFlags> flags() const = 0;
    // Starts reporting to `handler` (replacing an earlier one); true on success.
    virtual bool startNotifier(ChangeHandler handler) = 0;
    virtual void stopNotifier() = 0;
};

}
