/*
 * Remembers, for each reader and list, the last page that reader took, so that asking for the same
 * page again or for the next page resumes from a key rather than an offset. Entries sit in a hash
 * map keyed by the joined names, while a recency list orders those names from latest to oldest.
 * When kMostLists names are held, adding a new one evicts the least recently remembered name.
 */
#include "domain/PageMarks.h"

namespace service {

namespace {

// Reader and list are joined by a newline into one key.
std::string nameOf(const std::string& reader, const std::string& list)
{
    return reader + '\n' + list;
}

}

std::optional<ListKey> PageMarks::startOf(const std::string& reader, const std::string& list, std::int64_t page)
{
    // Page 1 is always found by its number.
    if (page <= 1)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    const auto found = m_marks.find(nameOf(reader, list));
    if (found == m_marks.end())
        return std::nullopt;
    const PageMark& mark = found->second.mark;
    // Example: the mark is for page 3, so page 3 again starts where it did, page 4 starts after
    // its last item, and page 5 gets nothing and is found by number.
    if (page == mark.page)
        return mark.startAfter;
    if (page - 1 == mark.page)
        return mark.last;
    return std::nullopt;
}

void PageMarks::remember(const std::string& reader, const std::string& list, const PageMark& mark)
{
    std::lock_guard lock(m_mutex);
    const auto name = nameOf(reader, list);
    if (const auto found = m_marks.find(name); found != m_marks.end()) {
        found->second.mark = mark;
        // Moves the existing name to the front of the recency list without reallocating it, so the
        // iterator stored in the entry stays valid.
        m_recent.splice(m_recent.begin(), m_recent, found->second.recent);
        return;
    }
    if (m_marks.size() >= kMostLists) {
        // Evicts the name remembered least recently, dropping it from both the map and the list.
        m_marks.erase(m_recent.back());
        m_recent.pop_back();
    }
    m_recent.push_front(name);
    m_marks.emplace(name, Entry { mark, m_recent.begin() });
}

}
