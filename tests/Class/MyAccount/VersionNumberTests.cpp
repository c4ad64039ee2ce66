/*
 * Checks VersionNumber::isNewer(stored, running), which is true only when stored is strictly
 * newer. The rows show a part-by-part numeric comparison in which missing trailing parts count as
 * zero. A part with a letter suffix compares by its digits, and an empty or non-numeric stored
 * value is never newer. A 20-digit part still compares as larger, without overflowing to a smaller
 * value.
 */
#include "MyAccount/VersionNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(VersionNumber, AnUpdateIsOnlyAStoredVersionNewerThanTheRunningOne)
{
    struct Row {
        std::string stored;
        std::string running;
        bool newer;
    };
    // For example, "1.10" beats "1.9" because 10 > 9 as numbers; "2.0.0" equals "2"; and "1.2b" is
    // not newer than "1.2".
    const std::vector<Row> rows = {
        {"1.1", "1.0", true},
        {"1.0", "1.1", false},
        {"1.0", "1.0", false},
        {"1.10", "1.9", true},
        {"1.9", "1.10", false},
        {"2", "1.9.9", true},
        {"2.0", "2", false},
        {"2.0.0", "2", false},
        {"2.0.1", "2", true},
        {"10.0", "9.99", true},
        {"1.2b", "1.2", false},
        {"1.3b", "1.2", true},
        {"", "1.0", false},
        {"abc", "1.0", false},
        {"1.0", "", true},
        {"99999999999999999999", "1", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VersionNumber::isNewer(row.stored, row.running), row.newer) << row.stored << " vs " << row.running;
}

}
