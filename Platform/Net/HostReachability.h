#pragma once

#include "Net/Reachability.h"

#include <memory>
#include <string>

// The system's watch of one host name or numeric address. A worker thread of
// its own looks the target up and tests for a route to it (a UDP socket
// connected to the resolved address: the kernel picks a route and sends
// nothing); the target is reachable when both succeed, a local address when it
// is a loopback one. The worker looks again whenever the kernel reports a
// change of links, addresses or routes (a netlink route socket), and at least
// once a minute. The direct and mobile bits are never set: this platform has
// no mobile link and does not tell a direct link from a routed one.
//
// Destroying the watch stops its reports at once; the worker leaves when its
// current look-up returns, so nothing ever waits for a slow resolver.
namespace kit {

class HostReachability : public Reachability {
public:
    static std::shared_ptr<HostReachability> create(std::string target);
    ~HostReachability() override;

    std::optional<ReachabilityFlags> flags() const override;
    bool startNotifier(ChangeHandler handler) override;
    void stopNotifier() override;

    // One look-up and route test, as the worker does it.
    static ReachabilityFlags evaluate(const std::string& target);

    struct Shared;
    explicit HostReachability(std::shared_ptr<Shared> shared);

private:
    std::shared_ptr<Shared> shared_;
};

}
