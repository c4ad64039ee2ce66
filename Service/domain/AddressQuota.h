#pragma once

// How often one client address may do one kind of thing: at most the quota
// in any window (an hour for new accounts, a minute for the writes anyone
// may send without a session), counted in memory since the service
// started. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace service {

class AddressQuota {
public:
    static constexpr std::int64_t kHourSeconds = 60 * 60;
    static constexpr std::int64_t kMinuteSeconds = 60;

    explicit AddressQuota(std::int64_t windowSeconds);

    // Takes one of the address's quota at `now`; false when its quota of
    // the last window is used up.
    bool take(const std::string& address, std::int64_t now, std::size_t quota);

private:
    void forgetBefore(std::int64_t since);

    const std::int64_t m_windowSeconds;
    std::mutex m_mutex;
    std::map<std::string, std::deque<std::int64_t>> m_takenByAddress;
    std::size_t m_takesSinceSweep = 0;
};

}
