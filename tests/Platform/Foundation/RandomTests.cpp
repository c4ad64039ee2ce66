/*
 * Checks that sources installed through guards replace the system random source and nest, each
 * restoring the one before when its guard goes. Afterwards the system source is back.
 */
#include "Foundation/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Random, ATestSourceIsUsedUntilItsGuardGoes)
{
    {
        std::uint32_t counter = 41;
        auto fixed = kit::Random::setSourceForTesting([&counter] { return ++counter; });
        EXPECT_EQ(kit::Random::next(), 42u);
        {
            auto inner = kit::Random::setSourceForTesting([] { return 7u; });
            EXPECT_EQ(kit::Random::next(), 7u);
        }
        EXPECT_EQ(kit::Random::next(), 43u);
    }
    std::set<std::uint32_t> drawn;
    for (int draw = 0; draw < 8; ++draw)
        drawn.insert(kit::Random::next());
    // Eight draws that all match would point to a leftover fixed source.
    EXPECT_GT(drawn.size(), 1u) << "the system source is back and varies";
}

}
