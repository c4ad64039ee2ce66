#pragma once

// Where the pages of one list, found by their number, begin, shared by every
// reader: each page found by its number tells where it began, and a page
// asked for by its number later is found from the nearest page before it
// whose beginning is known, stepping over the items between the two instead
// of every item before it. What is known holds for one state of the list,
// named by a number that grows with each change of what the list shows (its
// kept count of changes); a page found in another state forgets it all.
// Keeps at most kMostPages pages; thread-safe.

#include "domain/PageMarks.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace service {

// A page that begins right after `after` in the list's order.
struct PageStart {
    std::int64_t page = 1;
    ListKey after;
};

class PageStarts {
public:
    static constexpr std::size_t kMostPages = 10000;

    // The known page nearest before `page`, or `page` itself, in the list's
    // state `changes`; nothing when none is known.
    std::optional<PageStart> nearest(std::int64_t changes, std::int64_t page);
    // The page begins with `first` in the list's state `changes`.
    void remember(std::int64_t changes, std::int64_t page, const ListKey& first);

private:
    std::mutex m_mutex;
    std::int64_t m_changes = 0;
    // What each known page begins after, by page.
    std::map<std::int64_t, ListKey> m_starts;
};

}
