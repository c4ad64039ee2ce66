/*
 * Checks the fake reachability network. While one is alive, Reachability::forTarget gives fake
 * watches that report once at start and then only on change. The network lists its live watches
 * until every holder releases them. Once the network is gone, forTarget no longer gives a
 * FakeReachability.
 */
#include "Testing/FakeReachabilityNetwork.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(FakeReachabilityTest, ReportsLikeTheSystemsWatch)
{
    kit::TestEnvironment env;
    kit::FakeReachabilityNetwork network(kit::kReachabilityFlagReachable);
    auto source = kit::Reachability::forTarget("www.example.com");
    std::vector<kit::ReachabilityFlags> reports;

    source->startNotifier([&](kit::ReachabilityFlags flags) { reports.push_back(flags); });
    network.setFlags(0);
    // Setting the same flags twice yields only one report.
    network.setFlags(0);
    env.runUntilIdle();
    EXPECT_EQ(reports, (std::vector<kit::ReachabilityFlags>{kit::kReachabilityFlagReachable, 0}));

    auto watch = network.liveWatches().at(0);
    EXPECT_EQ(watch->target(), "www.example.com");
    EXPECT_TRUE(watch->isNotifying());
    watch->setUnreadable();
    // After setUnreadable, the source reports no flags at all.
    EXPECT_FALSE(source->flags());
    source->stopNotifier();
    EXPECT_FALSE(watch->isNotifying());

    source.reset();
    // Both the source and the test's own copy must be released before the list of live watches
    // empties.
    watch.reset();
    EXPECT_TRUE(network.liveWatches().empty());
}

TEST(FakeReachabilityTest, WithoutANetworkTheSystemsWatchComesBack)
{
    {
        kit::FakeReachabilityNetwork network;
        EXPECT_TRUE(std::dynamic_pointer_cast<kit::FakeReachability>(kit::Reachability::forTarget("127.0.0.1")));
    }
    EXPECT_FALSE(std::dynamic_pointer_cast<kit::FakeReachability>(kit::Reachability::forTarget("127.0.0.1")));
}

}
