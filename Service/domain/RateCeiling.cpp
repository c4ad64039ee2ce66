/*
 * Counts, under one mutex, what each address group took in the current second, and splits the
 * ceiling among the groups asking.
 */
#include "domain/RateCeiling.h"

namespace service {

bool RateCeiling::take(const AddressGroup& group, std::int64_t now, std::size_t ceiling)
{
    std::lock_guard lock(m_mutex);
    moveTo(now);
    m_askedBefore.erase(group);
    auto& taken = m_taken[group];
    const auto groups = groupsAsking();
    // Rounds up; m_taken[group] has just added the asking group, so there is at least one group.
    // Ceiling 10 among 3 groups gives (10 + 2) / 3 = 4.
    const auto share = (ceiling + groups - 1) / groups;
    if (taken >= share)
        return false;
    ++taken;
    return true;
}

void RateCeiling::moveTo(std::int64_t now)
{
    if (now == m_second)
        return;
    m_askedBefore.clear();
    // Only the second just before carries its groups over; a longer gap, or a clock that went
    // back, starts with none.
    if (now == m_second + 1) {
        for (const auto& [group, taken] : m_taken)
            m_askedBefore.insert(group);
    }
    m_taken.clear();
    m_second = now;
}

std::size_t RateCeiling::groupsAsking() const
{
    return m_taken.size() + m_askedBefore.size();
}

}
