#include "domain/NewAccountQuota.h"

#include <iterator>

namespace service {

namespace {

// Addresses whose hour has passed are forgotten this often, so that the
// counts stay as many as the addresses of the last hour.
constexpr std::size_t kTakesBetweenSweeps = 1024;

void dropBefore(std::deque<std::int64_t>& times, std::int64_t since)
{
    while (!times.empty() && times.front() <= since)
        times.pop_front();
}

}

bool NewAccountQuota::take(const std::string& address, std::int64_t now, std::size_t quota)
{
    std::lock_guard lock(m_mutex);
    if (++m_takesSinceSweep == kTakesBetweenSweeps) {
        m_takesSinceSweep = 0;
        forgetBefore(now - kWindowSeconds);
    }
    auto& times = m_createdByAddress[address];
    dropBefore(times, now - kWindowSeconds);
    if (times.size() >= quota)
        return false;
    times.push_back(now);
    return true;
}

void NewAccountQuota::forgetBefore(std::int64_t since)
{
    for (auto entry = m_createdByAddress.begin(); entry != m_createdByAddress.end();) {
        dropBefore(entry->second, since);
        entry = entry->second.empty() ? m_createdByAddress.erase(entry) : std::next(entry);
    }
}

}
