// The picture threads' pool gives its threads in turns, first to the groups
// with jobs waiting, then to the members within a group; runs a member's
// jobs one at a time; keeps the last free thread for a group that runs
// nothing; and refuses a job beyond its member's or its group's places, or
// one that has waited its time, never running it.

#include "http/FairPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using service::FairPool;
using Clock = std::chrono::steady_clock;

// Generous: the waits end as soon as what they wait for happens.
constexpr auto kSafetyTimeout = 30s;
// Long enough that no job of these tests waits it out, unless it should.
constexpr auto kNoWaitOut = std::chrono::duration_cast<std::chrono::milliseconds>(kSafetyTimeout);

FairPool::Limits limits(std::size_t threads, std::size_t perMember = 8, std::size_t perGroup = 8,
    std::chrono::milliseconds wait = kNoWaitOut)
{
    return { .threads = threads, .mostWaitingPerMember = perMember, .mostWaitingPerGroup = perGroup, .mostWait = wait };
}

// What became of the jobs: each job says when it starts and then waits
// until the gate opens; a refused one says so.
class Gate {
public:
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void pass(const std::string& name)
    {
        std::unique_lock lock(m_mutex);
        m_started.push_back(name);
        m_changed.notify_all();
        m_changed.wait_for(lock, kSafetyTimeout, [this] { return m_open; });
    }
    void refuse(const std::string& name)
    {
        std::lock_guard lock(m_mutex);
        m_refused.push_back(name);
        m_changed.notify_all();
    }
    // False when fewer than `count` jobs started in time.
    bool waitForStarts(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kSafetyTimeout, [&] { return m_started.size() >= count; });
    }
    bool waitForRefusals(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kSafetyTimeout, [&] { return m_refused.size() >= count; });
    }
    std::vector<std::string> started()
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    std::vector<std::string> refused()
    {
        std::lock_guard lock(m_mutex);
        return m_refused;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_started;
    std::vector<std::string> m_refused;
    bool m_open = false;
};

// Posts the jobs named by `owners`, blanks between: each a group's letter
// and a member's ("aA"); the job's name adds the member's count ("aA2").
class Poster {
public:
    Poster(FairPool& pool, Gate& gate)
        : m_pool(pool)
        , m_gate(gate)
    {
    }

    std::vector<std::string> post(const std::string& owners)
    {
        std::vector<std::string> names;
        std::istringstream words(owners);
        for (std::string owner; words >> owner;) {
            const auto name = owner + std::to_string(++m_posted[owner]);
            // The jobs may outlive the poster; the gate outlives the pool.
            m_pool.post({ owner.substr(0, 1), owner.substr(1) }, [gate = &m_gate, name] { gate->pass(name); },
                [gate = &m_gate, name] { gate->refuse(name); });
            names.push_back(name);
        }
        return names;
    }

private:
    FairPool& m_pool;
    Gate& m_gate;
    std::map<std::string, int> m_posted;
};

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        found.push_back(word);
    return found;
}

TEST(FairPool, GroupsTakeTheThreadInTurnsAndTheirMembersWithinThem)
{
    struct Case {
        // The first job holds the one thread until all are posted.
        std::string owners;
        // The jobs in the order they start.
        std::string started;
    };
    const Case cases[] {
        { "aA aA aA aB aC", "aA1 aB1 aC1 aA2 aA3" },
        { "aA aB aA aB", "aA1 aB1 aA2 aB2" },
        { "aA aA aB aB aC", "aA1 aB1 aC1 aA2 aB2" },
        { "aA aB aC aD bE", "aA1 bE1 aB1 aC1 aD1" },
        { "aA aB aC bD bE cF", "aA1 bD1 cF1 aB1 bE1 aC1" },
        { "aA aA aA bA", "aA1 bA1 aA2 aA3" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.owners);
        Gate gate;
        {
            FairPool pool(limits(1));
            Poster poster(pool, gate);
            const auto all = words(test.owners);
            poster.post(all.front());
            ASSERT_TRUE(gate.waitForStarts(1));
            for (std::size_t job = 1; job < all.size(); ++job)
                poster.post(all[job]);
            gate.open();
            ASSERT_TRUE(gate.waitForStarts(all.size()));
        }
        EXPECT_EQ(gate.started(), words(test.started));
    }
}

TEST(FairPool, AGroupRunningAJobLeavesTheLastThreadToAGroupRunningNone)
{
    constexpr std::size_t kThreads = 3;
    Gate busy;
    Gate other;
    FairPool pool(limits(kThreads));
    Poster busyPoster(pool, busy);
    busyPoster.post("aA aB aC aD");
    ASSERT_TRUE(busy.waitForStarts(kThreads - 1));
    other.open();

    Poster(pool, other).post("bE");

    ASSERT_TRUE(other.waitForStarts(1));
    // The two threads start their jobs at once, in either order.
    auto startedBusy = busy.started();
    std::sort(startedBusy.begin(), startedBusy.end());
    EXPECT_EQ(startedBusy, words("aA1 aB1"));
    busy.open();
    EXPECT_TRUE(busy.waitForStarts(4));
}

TEST(FairPool, AJobBeyondItsMembersOrItsGroupsPlacesIsRefusedAtOnce)
{
    struct Case {
        const char* name;
        // The first job holds the one thread; the others wait or are refused.
        std::string owners;
        std::string refused;
    };
    constexpr std::size_t kPerMember = 2;
    constexpr std::size_t kPerGroup = 3;
    const Case cases[] {
        { "a member's third waiting job", "aA aA aA aA", "aA4" },
        { "the group's fourth", "aA aB aB aC aD", "aD1" },
        { "another group has room", "aA aB aB aC aD bE bE bE", "aD1 bE3" },
        { "the member's places span its groups", "aA bA bA cA", "cA1" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Gate gate;
        {
            FairPool pool(limits(1, kPerMember, kPerGroup));
            Poster poster(pool, gate);
            const auto all = words(test.owners);
            poster.post(all.front());
            ASSERT_TRUE(gate.waitForStarts(1));
            for (std::size_t job = 1; job < all.size(); ++job)
                poster.post(all[job]);
            // Refused at once: before the running job lets go of the thread.
            EXPECT_EQ(gate.refused(), words(test.refused));
            gate.open();
            ASSERT_TRUE(gate.waitForStarts(all.size() - words(test.refused).size()));
        }
        for (const auto& name : gate.refused()) {
            const auto started = gate.started();
            EXPECT_EQ(std::count(started.begin(), started.end(), name), 0) << name;
        }
    }
}

TEST(FairPool, AJobThatWaitedItsTimeIsRefusedAndNeverRuns)
{
    constexpr auto kWait = 200ms;
    Gate gate;
    Clock::time_point posted;
    {
        FairPool pool(limits(1, 8, 8, kWait));
        Poster poster(pool, gate);
        poster.post("aA");
        ASSERT_TRUE(gate.waitForStarts(1));
        posted = Clock::now();
        poster.post("bB bC");

        ASSERT_TRUE(gate.waitForRefusals(2));
        EXPECT_GE(Clock::now() - posted, kWait);
        gate.open();
        // The pool takes another job after the refusals.
        poster.post("cD");
        ASSERT_TRUE(gate.waitForStarts(2));
    }
    EXPECT_EQ(gate.refused(), words("bB1 bC1"));
    EXPECT_EQ(gate.started(), words("aA1 cD1"));
}

}
