#pragma once

// How many new accounts one client address may create: at most the quota in
// any hour, counted in memory since the service started. A login from a new
// device takes one; a login of a known device takes none. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace service {

class NewAccountQuota {
public:
    static constexpr std::int64_t kWindowSeconds = 60 * 60;

    // Takes one of the address's new accounts at `now`; false when its
    // quota of the last hour is used up.
    bool take(const std::string& address, std::int64_t now, std::size_t quota);

private:
    void forgetBefore(std::int64_t since);

    std::mutex m_mutex;
    std::map<std::string, std::deque<std::int64_t>> m_createdByAddress;
    std::size_t m_takesSinceSweep = 0;
};

}
