/*
 * Tests HostReachability, whose first report for a host arrives through the main loop once the
 * host has been looked up. A loopback name must report reachable and local exactly once. Reports
 * already queued when a watch is stopped or released must never be delivered. Numeric addresses
 * are evaluated directly, without a resolver.
 */
#include "Net/HostReachability.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// What a loopback host should report: reachable, at a local address.
constexpr kit::ReachabilityFlags kLoopbackFlags = kit::kReachabilityFlagReachable | kit::kReachabilityFlagIsLocalAddress;

TEST(HostReachabilityTest, ReportsOnceTheHostHasBeenLookedUp)
{
    kit::TestEnvironment env;
    auto watch = kit::HostReachability::create("localhost");
    ASSERT_TRUE(watch);
    std::vector<kit::ReachabilityFlags> reports;

    ASSERT_TRUE(watch->startNotifier([&](kit::ReachabilityFlags flags) { reports.push_back(flags); }));
    ASSERT_TRUE(env.runUntil([&] { return !reports.empty(); }));

    // Exactly one report, with the same flags that the watch then reads.
    EXPECT_EQ(reports, std::vector<kit::ReachabilityFlags>{kLoopbackFlags});
    EXPECT_EQ(watch->flags(), kLoopbackFlags);
}

// Waits, without running the main loop, until the watch's first report has
// been queued there.
void waitForLookUp(const kit::HostReachability& watch)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls flags() from this thread while the main loop stays unrun, so the report is queued but
    // not yet delivered.
    while (!watch.flags() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    // An ASSERT here returns only from this helper, so the calling test carries on after a
    // timeout.
    ASSERT_TRUE(watch.flags());
}

TEST(HostReachabilityTest, ReportsQueuedBeforeStopOrReleaseAreDropped)
{
    kit::TestEnvironment env;
    int reports = 0;
    auto stopped = kit::HostReachability::create("127.0.0.1");
    auto released = kit::HostReachability::create("127.0.0.1");
    stopped->startNotifier([&](kit::ReachabilityFlags) { ++reports; });
    released->startNotifier([&](kit::ReachabilityFlags) { ++reports; });
    waitForLookUp(*stopped);
    waitForLookUp(*released);

    // One watch is stopped and the other destroyed while their reports wait in the loop.
    stopped->stopNotifier();
    released.reset();
    // Running the loop now would deliver those reports unless they had been dropped.
    env.runUntilIdle();

    EXPECT_EQ(reports, 0);
}

TEST(HostReachabilityTest, NumericAddressesNeedNoResolver)
{
    EXPECT_EQ(kit::HostReachability::evaluate("127.0.0.1"), kLoopbackFlags);
    // An empty host evaluates to no flags.
    EXPECT_EQ(kit::HostReachability::evaluate(""), 0u);
}

}
