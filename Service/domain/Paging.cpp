/*
 * Turns a total and a page size into a page count and a row offset; perPage must be positive,
 * because both functions divide by it.
 */
#include "domain/Paging.h"

#include <algorithm>
#include <limits>

namespace service {

namespace {

constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();

}

std::int64_t Paging::pageCount(std::int64_t total, std::int64_t perPage)
{
    // Example: 21 rows at 10 per page give 2 + 1 = 3 pages, and 0 rows still give 1 page.
    return std::max<std::int64_t>(1, total / perPage + (total % perPage == 0 ? 0 : 1));
}

std::int64_t Paging::offsetOf(std::int64_t page, std::int64_t perPage)
{
    const auto before = std::max<std::int64_t>(page, 1) - 1;
    // Returns the largest offset instead of multiplying when before * perPage would overflow.
    if (before > kLargest / perPage)
        return kLargest;
    return before * perPage;
}

}
