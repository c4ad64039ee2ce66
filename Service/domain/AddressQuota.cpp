#include "domain/AddressQuota.h"

#include <iterator>

namespace service {

namespace {

// Addresses whose window has passed are forgotten this often, so that the
// counts stay as many as the addresses of the last window.
constexpr std::size_t kTakesBetweenSweeps = 1024;

void dropBefore(std::deque<std::int64_t>& times, std::int64_t since)
{
    while (!times.empty() && times.front() <= since)
        times.pop_front();
}

}

AddressQuota::AddressQuota(std::int64_t windowSeconds)
    : m_windowSeconds(windowSeconds)
{
}

bool AddressQuota::take(const std::string& address, std::int64_t now, std::size_t quota)
{
    std::lock_guard lock(m_mutex);
    if (++m_takesSinceSweep == kTakesBetweenSweeps) {
        m_takesSinceSweep = 0;
        forgetBefore(now - m_windowSeconds);
    }
    auto& times = m_takenByAddress[address];
    dropBefore(times, now - m_windowSeconds);
    if (times.size() >= quota)
        return false;
    times.push_back(now);
    return true;
}

void AddressQuota::forgetBefore(std::int64_t since)
{
    for (auto entry = m_takenByAddress.begin(); entry != m_takenByAddress.end();) {
        dropBefore(entry->second, since);
        entry = entry->second.empty() ? m_takenByAddress.erase(entry) : std::next(entry);
    }
}

}
