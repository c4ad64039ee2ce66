// Where the pages of a list found by their number begin: the nearest known
// page at or before the one asked for, in the list's state in which it was
// found, and nothing once the list has changed.

#include "domain/PageStarts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using service::ListKey;
using service::PageStarts;

constexpr std::int64_t kState = 7;

struct Found {
    std::int64_t page;
    std::int64_t time;
    std::int64_t id;
};

std::optional<Found> nearest(PageStarts& starts, std::int64_t state, std::int64_t page)
{
    const auto start = starts.nearest(state, page);
    if (!start)
        return std::nullopt;
    return Found { start->page, start->after.time, start->after.id };
}

bool operator==(const Found& one, const Found& other)
{
    return one.page == other.page && one.time == other.time && one.id == other.id;
}

TEST(PageStartsTest, APageIsFoundFromTheNearestKnownPageAtOrBeforeItInTheSameState)
{
    PageStarts starts;
    starts.remember(kState, 3, ListKey { 500, 40 });
    starts.remember(kState, 10, ListKey { 300, 12 });
    // A page begins right after the place of its first item with the next id.
    const struct {
        const char* name;
        std::int64_t state;
        std::int64_t page;
        std::optional<Found> found;
    } cases[] = {
        { "before any known page", kState, 2, std::nullopt },
        { "a known page itself", kState, 3, Found { 3, 500, 41 } },
        { "between two known pages", kState, 9, Found { 3, 500, 41 } },
        { "the farther known page", kState, 10, Found { 10, 300, 13 } },
        { "past every known page", kState, 1000, Found { 10, 300, 13 } },
        { "another state of the list", kState + 1, 10, std::nullopt },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nearest(starts, row.state, row.page), row.found);
    }
}

TEST(PageStartsTest, APageFoundInAnotherStateForgetsWhatWasKnown)
{
    PageStarts starts;
    starts.remember(kState, 3, ListKey { 500, 40 });
    starts.remember(kState + 1, 5, ListKey { 400, 30 });

    EXPECT_EQ(nearest(starts, kState + 1, 4), std::nullopt);
    EXPECT_EQ(nearest(starts, kState + 1, 5), (Found { 5, 400, 31 }));
    EXPECT_EQ(nearest(starts, kState, 3), std::nullopt);
}

TEST(PageStartsTest, PagesBeyondTheMostKeptAreNotKeptWhileKnownOnesStillChange)
{
    PageStarts starts;
    for (std::int64_t page = 1; page <= static_cast<std::int64_t>(PageStarts::kMostPages); ++page)
        starts.remember(kState, page, ListKey { page, page });
    const auto beyond = static_cast<std::int64_t>(PageStarts::kMostPages) + 1;
    starts.remember(kState, beyond, ListKey { 0, 0 });
    starts.remember(kState, 1, ListKey { 9, 9 });

    EXPECT_EQ(nearest(starts, kState, beyond)->page, beyond - 1);
    EXPECT_EQ(nearest(starts, kState, 1), (Found { 1, 9, 10 }));
}

}
