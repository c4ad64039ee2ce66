#include "domain/PageStarts.h"

#include <iterator>

namespace service {

std::optional<PageStart> PageStarts::nearest(std::int64_t changes, std::int64_t page)
{
    std::lock_guard lock(m_mutex);
    if (changes != m_changes)
        return std::nullopt;
    const auto after = m_starts.upper_bound(page);
    if (after == m_starts.begin())
        return std::nullopt;
    const auto found = std::prev(after);
    return PageStart { found->first, found->second };
}

void PageStarts::remember(std::int64_t changes, std::int64_t page, const ListKey& first)
{
    std::lock_guard lock(m_mutex);
    if (changes != m_changes) {
        m_starts.clear();
        m_changes = changes;
    }
    if (m_starts.size() >= kMostPages && !m_starts.contains(page))
        return;
    // The lists are shown newest first and no id lies between two that
    // follow each other, so the page begins right after the place its first
    // item would have with the next id.
    m_starts[page] = ListKey { first.time, first.id + 1 };
}

}
