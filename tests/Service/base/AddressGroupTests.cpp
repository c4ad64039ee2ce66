/*
 * Checks that AddressGroup::of puts two addresses in one group exactly when they share a block,
 * and that name() gives that block in prefix notation. The table covers IPv4 /24 blocks (loopback
 * included), IPv6 /64 blocks, an IPv4-mapped IPv6 address grouped with its plain IPv4 form, and
 * unparsable texts that group with each other but never with a real address.
 */
#include "base/AddressGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using service::AddressGroup;

struct Grouping {
    std::string first;
    std::string second;
    bool sameGroup;
};

class AddressGrouping : public ::testing::TestWithParam<Grouping> { };

TEST_P(AddressGrouping, AddressesShareAGroupOnlyWithinTheirBlock)
{
    const auto& row = GetParam();
    // Both group names go into the failure message, so a wrong block shows which prefix was
    // actually taken.
    EXPECT_EQ(AddressGroup::of(row.first) == AddressGroup::of(row.second), row.sameGroup)
        << row.first << " and " << row.second << " (" << AddressGroup::of(row.first).name() << ", "
        << AddressGroup::of(row.second).name() << ")";
}

INSTANTIATE_TEST_SUITE_P(Blocks, AddressGrouping,
    ::testing::Values(Grouping { "203.0.113.7", "203.0.113.250", true },
        Grouping { "203.0.113.7", "203.0.114.7", false },
        Grouping { "127.0.1.1", "127.0.1.200", true },
        Grouping { "127.0.1.1", "127.0.2.1", false },
        Grouping { "::ffff:203.0.113.7", "203.0.113.9", true },
        Grouping { "2001:db8:0:1::1", "2001:db8:0:1:ffff:ffff:ffff:ffff", true },
        Grouping { "2001:db8:0:1::1", "2001:db8:0:2::1", false },
        Grouping { "not an address", "not an address", true },
        Grouping { "not an address", "203.0.113.7", false }));

TEST(AddressGroupNames, NameTheBlockInPrefixNotation)
{
    EXPECT_EQ(AddressGroup::of("203.0.113.77").name(), "203.0.113.0/24");
    EXPECT_EQ(AddressGroup::of("2001:db8:1:2:3:4:5:6").name(), "2001:db8:1:2::/64");
    EXPECT_EQ(AddressGroup::of("::ffff:10.1.2.3").name(), "10.1.2.0/24");
}

}
