/*
 * Keeps each holder's takes as a queue of times, oldest first, in a map under one mutex. take()
 * and allows() first drop the times that have left the window. Every 1024th take also sweeps all
 * holders and erases those left with none.
 */
#include "domain/WindowQuota.h"

#include <iterator>

namespace service {

namespace {

// Holders whose window has passed are forgotten this often.
constexpr std::size_t kTakesBetweenSweeps = 1024;

// Times are in order, so popping stops at the first one still in the window. A time equal to
// `since` is dropped: with a 60-second window at now 100, a take at 40 no longer counts but one at
// 41 does.
void dropBefore(std::deque<std::int64_t>& times, std::int64_t since)
{
    while (!times.empty() && times.front() <= since)
        times.pop_front();
}

}

WindowQuota::WindowQuota(std::int64_t windowSeconds)
    : m_windowSeconds(windowSeconds)
{
}

std::string WindowQuota::holderOf(std::int64_t userId)
{
    // No client address is written with a word.
    return "user " + std::to_string(userId);
}

bool WindowQuota::take(const std::string& holder, std::int64_t now, std::size_t quota)
{
    std::lock_guard lock(m_mutex);
    if (++m_takesSinceSweep == kTakesBetweenSweeps) {
        m_takesSinceSweep = 0;
        forgetBefore(now - m_windowSeconds);
    }
    auto& times = m_takenByHolder[holder];
    dropBefore(times, now - m_windowSeconds);
    if (times.size() >= quota)
        return false;
    times.push_back(now);
    return true;
}

bool WindowQuota::allows(const std::string& holder, std::int64_t now, std::size_t quota)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_takenByHolder.find(holder);
    // An unknown holder is not added; it has taken nothing, so only a zero quota refuses it.
    if (found == m_takenByHolder.end())
        return quota > 0;
    dropBefore(found->second, now - m_windowSeconds);
    return found->second.size() < quota;
}

void WindowQuota::forgetBefore(std::int64_t since)
{
    for (auto entry = m_takenByHolder.begin(); entry != m_takenByHolder.end();) {
        dropBefore(entry->second, since);
        entry = entry->second.empty() ? m_takenByHolder.erase(entry) : std::next(entry);
    }
}

}
