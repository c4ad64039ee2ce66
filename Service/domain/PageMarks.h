#pragma once

// Where the last page each reader took of a list began and ended, so that
// the page after it, asked for by its number as every client does, continues
// after the last item the reader was sent, and that page asked for again
// starts where it did: such a page is found in the list's index at the cost
// of the page, however deep, and shows every item once although items come
// and go between the pages. Any other page is found by its number. Keeps the
// marks of the kMostLists lists read last; thread-safe.

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace service {

// An item's place in a list shown newest first: its time, then its id.
struct ListKey {
    std::int64_t time = 0;
    std::int64_t id = 0;
};

// A page as it was read: after which item it started (nothing when it was
// found by its number) and its last item (nothing when it was empty).
struct PageMark {
    std::int64_t page = 1;
    std::optional<ListKey> startAfter;
    std::optional<ListKey> last;
};

class PageMarks {
public:
    static constexpr std::size_t kMostLists = 10000;

    // The item the page starts after, when the reader's last page of the
    // list says; nothing to find the page by its number.
    std::optional<ListKey> startOf(const std::string& reader, const std::string& list, std::int64_t page);
    void remember(const std::string& reader, const std::string& list, const PageMark& mark);

private:
    using Recent = std::list<std::string>;
    struct Entry {
        PageMark mark;
        Recent::iterator recent;
    };

    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_marks;
    // The lists' names, the latest read first.
    Recent m_recent;
};

}
