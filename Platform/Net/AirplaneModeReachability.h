#pragma once

#include "Net/Reachability.h"

#include <memory>
#include <optional>

// A host watch as airplane mode lets it be seen: it reads and reports the
// flags of the watch it wraps while airplane mode is off, and no connection
// (flags 0) while it is on. A change of the mode is reported like a change
// of the flags, on the main loop in Mode::Default, when the flags seen
// change with it. Reachability::forTarget() wraps the system's watches in
// one; tests may wrap a fake.
namespace kit {

class AirplaneModeReachability : public Reachability, public std::enable_shared_from_this<AirplaneModeReachability> {
public:
    static std::shared_ptr<AirplaneModeReachability> wrap(std::shared_ptr<Reachability> watch);
    ~AirplaneModeReachability() override;

    std::optional<ReachabilityFlags> flags() const override;
    bool startNotifier(ChangeHandler handler) override;
    void stopNotifier() override;

    explicit AirplaneModeReachability(std::shared_ptr<Reachability> watch);

private:
    void observeAirplaneMode();
    void reportIfChanged();

    std::shared_ptr<Reachability> watch_;
    ChangeHandler handler_;
    std::optional<ReachabilityFlags> lastReported_;
    bool observing_ = false;
};

}
