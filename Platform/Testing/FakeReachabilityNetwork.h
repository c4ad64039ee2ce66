#pragma once

#include "Testing/FakeReachability.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A pretend network for the length of a test: while it lives, every watch
// made through Reachability::forTarget() is a FakeReachability showing this
// network's flags, and setFlags() changes them for every such watch at once
// (each reports the change as the system's watch would). It remembers every
// target asked for, so a test can see how often the application restarted its
// watch.
namespace kit {

class FakeReachabilityNetwork {
public:
    explicit FakeReachabilityNetwork(std::optional<ReachabilityFlags> flags = kReachabilityFlagReachable);
    ~FakeReachabilityNetwork();
    FakeReachabilityNetwork(const FakeReachabilityNetwork&) = delete;
    FakeReachabilityNetwork& operator=(const FakeReachabilityNetwork&) = delete;

    void setFlags(ReachabilityFlags flags);

    std::vector<std::string> watchedTargets() const;
    // The watches made so far that still exist.
    std::vector<std::shared_ptr<FakeReachability>> liveWatches() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}
