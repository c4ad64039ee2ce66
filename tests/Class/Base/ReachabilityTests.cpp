/*
 * Tests Reachability at two levels. The static functions that turn a raw flag word into a
 * NetworkStatus are checked against tables. Watchers on a fake network inside a TestEnvironment
 * post kReachabilityChangedNotification with themselves as sender. The fixture registers an
 * observer in SetUp and records each sender, so a test changes the flags, runs the environment
 * until idle and compares that list. Watchers are made for a host name or for the internet and
 * local WiFi addresses, and the fake network records each target they watch.
 */
#include "Base/Reachability.h"
#include "Foundation/NotificationCenter.h"
#include "Testing/FakeReachabilityNetwork.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(ReachabilityTest, NetworkStatusForFlags)
{
    // Each row pairs a raw flag word with the status networkStatusForFlags must return; on failure
    // the word is printed in hex.
    const std::vector<std::pair<kit::ReachabilityFlags, NetworkStatus>> table{
        {0x0, NetworkStatus::NotReachable},
        {0x2, NetworkStatus::ReachableViaWiFi},
        {0x40003, NetworkStatus::ReachableViaWWAN},
        {0x40007, NetworkStatus::WWANConnectionRequired},
        {0x40002, NetworkStatus::ReachableViaWiFi},
        {0x6, NetworkStatus::NotReachable},
        {0xE, NetworkStatus::ReachableViaWiFi},
        {0x1E, NetworkStatus::NotReachable},
        {0x26, NetworkStatus::ReachableViaWiFi},
        {0x40001, NetworkStatus::NotReachable},
    };
    for (auto [flags, status] : table)
        EXPECT_EQ(Reachability::networkStatusForFlags(flags), status) << std::hex << flags;
}

TEST(ReachabilityTest, LocalWiFiStatusForFlags)
{
    // The local WiFi judgement is stricter than the general one: the 0x2 word that gives WiFi in
    // the table above gives NotReachable here.
    const std::vector<std::pair<kit::ReachabilityFlags, NetworkStatus>> table{
        {0x0, NetworkStatus::NotReachable},
        {0x2, NetworkStatus::NotReachable},
        {0x20000, NetworkStatus::NotReachable},
        {0x20002, NetworkStatus::ReachableViaWiFi},
        {0x60007, NetworkStatus::ReachableViaWiFi},
    };
    for (auto [flags, status] : table)
        EXPECT_EQ(Reachability::localWiFiStatusForFlags(flags), status) << std::hex << flags;
}

class ReachabilityWatchTest : public ::testing::Test {
protected:
    kit::TestEnvironment env;
    // The fake network starts with no flags (nullopt) and serves the watchers the tests create
    // while it lives.
    kit::FakeReachabilityNetwork network{std::nullopt};
    // The handle passed to addObserver; the tests never read its int.
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    std::vector<const void*> senders;

    void SetUp() override
    {
        kit::NotificationCenter::defaultCenter().addObserver(
            observer, Reachability::kReachabilityChangedNotification,
            [this](const kit::Notification& notification) { senders.push_back(notification.sender); });
    }
};

TEST_F(ReachabilityWatchTest, PostsAtTheFirstLookUpAndAtEveryChange)
{
    auto watch = Reachability::reachabilityWithHostName("www.example.com");
    ASSERT_TRUE(watch);
    ASSERT_TRUE(watch->startNotifier());
    env.runUntilIdle();
    // Starting the notifier while the network has no flags posts nothing, and the status reads
    // NotReachable.
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(watch->currentReachabilityStatus(), NetworkStatus::NotReachable);

    network.setFlags(kit::kReachabilityFlagReachable);
    env.runUntilIdle();
    EXPECT_EQ(senders, std::vector<const void*>{watch.get()});
    EXPECT_EQ(watch->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);

    // Two setFlags calls before a single run add only one post, taking the count from one to two.
    network.setFlags(kit::kReachabilityFlagReachable);
    network.setFlags(0x40003);
    env.runUntilIdle();
    EXPECT_EQ(senders.size(), 2u);
    EXPECT_EQ(watch->currentReachabilityStatus(), NetworkStatus::ReachableViaWWAN);
    // The host watch registered just its own target with the fake network.
    EXPECT_EQ(network.watchedTargets(), std::vector<std::string>{"www.example.com"});
}

TEST_F(ReachabilityWatchTest, StoppedOrReleasedWatchPostsNothing)
{
    network.setFlags(kit::kReachabilityFlagReachable);
    auto stopped = Reachability::reachabilityWithHostName("www.example.com");
    auto released = Reachability::reachabilityWithHostName("www.example.com");
    stopped->startNotifier();
    released->startNotifier();
    // One watch is stopped and the other destroyed before the flags change, so neither may post
    // afterwards.
    stopped->stopNotifier();
    released.reset();

    network.setFlags(0);
    env.runUntilIdle();

    EXPECT_TRUE(senders.empty());
}

TEST_F(ReachabilityWatchTest, ConnectionRequiredReadsItsBit)
{
    auto watch = Reachability::reachabilityWithHostName("www.example.com");
    EXPECT_FALSE(watch->connectionRequired());
    // connectionRequired sees the new flags with no started notifier and no run of the
    // environment.
    network.setFlags(0x6);
    EXPECT_TRUE(watch->connectionRequired());
    EXPECT_EQ(watch->currentReachabilityStatus(), NetworkStatus::NotReachable);
}

TEST_F(ReachabilityWatchTest, AddressWatchesAndTheLocalWiFiJudgement)
{
    network.setFlags(kit::kReachabilityFlagReachable);
    auto internet = Reachability::reachabilityForInternetConnection();
    auto wifi = Reachability::reachabilityForLocalWiFi();

    EXPECT_EQ(internet->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(wifi->currentReachabilityStatus(), NetworkStatus::NotReachable);
    // Adding the direct flag is what moves the local WiFi watch to WiFi; the internet watch needed
    // only the reachable flag.
    network.setFlags(kit::kReachabilityFlagReachable | kit::kReachabilityFlagIsDirect);
    EXPECT_EQ(wifi->currentReachabilityStatus(), NetworkStatus::ReachableViaWiFi);
    // Targets are listed in creation order: the internet watch's address first, then the local
    // WiFi one.
    EXPECT_EQ(network.watchedTargets(), (std::vector<std::string>{"0.0.0.0", "169.254.0.0"}));
}

TEST(ReachabilityCreateTest, NoSourceNoWatcher)
{
    // A null source and a host name given as empty text each give a null result.
    EXPECT_FALSE(Reachability::create(nullptr, WatchScope::AnyLink));
    EXPECT_FALSE(Reachability::reachabilityWithHostName(""));
}

}
