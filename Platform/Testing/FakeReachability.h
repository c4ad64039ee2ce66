#pragma once

#include "Net/Reachability.h"

#include <memory>
#include <optional>
#include <string>

// A reachability source whose flags the test sets. It reports like the
// system's watch, on the main loop in Mode::Default: once when its notifier
// starts while the flags are known (the host "has been looked up"), then at
// every change made with setFlags(). Until flags are set, or after
// setUnreadable(), flags() gives nothing.
namespace kit {

class FakeReachability : public Reachability, public std::enable_shared_from_this<FakeReachability> {
public:
    static std::shared_ptr<FakeReachability> create(std::string target = {},
                                                    std::optional<ReachabilityFlags> flags = std::nullopt);

    void setFlags(ReachabilityFlags flags);
    void setUnreadable();

    const std::string& target() const { return target_; }
    bool isNotifying() const { return static_cast<bool>(handler_); }

    std::optional<ReachabilityFlags> flags() const override { return flags_; }
    bool startNotifier(ChangeHandler handler) override;
    void stopNotifier() override;

    FakeReachability(std::string target, std::optional<ReachabilityFlags> flags);

private:
    void report(ReachabilityFlags flags);

    std::string target_;
    std::optional<ReachabilityFlags> flags_;
    ChangeHandler handler_;
    std::uint64_t generation_ = 0;
};

}
