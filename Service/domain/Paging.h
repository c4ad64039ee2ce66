#pragma once

// The pages of a list shown a page at a time, counted from 1. An empty list
// still has one (empty) page, so a client that asks for page 1 always gets
// an answer it can show.

#include <cstdint>

namespace service {

class Paging {
public:
    static std::int64_t pageCount(std::int64_t total, std::int64_t perPage);
    // The number of rows before the page; a page too far to count reads as
    // the largest offset, past any list's end.
    static std::int64_t offsetOf(std::int64_t page, std::int64_t perPage);
};

}
