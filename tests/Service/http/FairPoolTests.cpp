// The picture threads' pool runs an owner's jobs one at a time, each behind
// the owner's own earlier one, and gives the owners with jobs waiting the
// threads in turn.

#include "http/FairPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using service::FairPool;

// Generous: the waits end as soon as what they wait for happens.
constexpr auto kSafetyTimeout = 30s;

// Jobs that say when they start and then wait until the gate opens.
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
    // False when fewer than `count` jobs started in time.
    bool waitForStarts(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kSafetyTimeout, [&] { return m_started.size() >= count; });
    }
    std::vector<std::string> started()
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_started;
    bool m_open = false;
};

TEST(FairPool, OwnersTakeTheThreadInTurns)
{
    struct Case {
        // Each job's owner, in the order they are posted; the first holds
        // the one thread until all are posted.
        std::string owners;
        // The jobs in the order they start, named by owner and number.
        std::vector<std::string> started;
    };
    const Case cases[] {
        { "AAABC", { "A1", "B1", "C1", "A2", "A3" } },
        { "ABAB", { "A1", "B1", "A2", "B2" } },
        { "AABBC", { "A1", "B1", "C1", "A2", "B2" } },
        { "ABC", { "A1", "B1", "C1" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.owners);
        Gate gate;
        {
            FairPool pool(1);
            std::vector<int> posted(26, 0);
            for (char owner : test.owners) {
                const auto name = std::string(1, owner) + std::to_string(++posted[static_cast<std::size_t>(owner - 'A')]);
                pool.post(std::string(1, owner), [&gate, name] { gate.pass(name); });
                if (name == std::string(1, test.owners.front()) + "1") {
                    ASSERT_TRUE(gate.waitForStarts(1));
                }
            }
            gate.open();
            ASSERT_TRUE(gate.waitForStarts(test.owners.size()));
        }
        EXPECT_EQ(gate.started(), test.started);
    }
}

TEST(FairPool, OneOwnerHoldsOneThreadWhileAnotherIsServed)
{
    constexpr std::size_t kThreads = 2;
    Gate held;
    Gate other;
    FairPool pool(kThreads);
    for (int job = 1; job <= 3; ++job)
        pool.post("A", [&held, job] { held.pass("A" + std::to_string(job)); });
    ASSERT_TRUE(held.waitForStarts(1));
    other.open();

    pool.post("B", [&other] { other.pass("B1"); });

    EXPECT_TRUE(other.waitForStarts(1));
    EXPECT_EQ(held.started(), std::vector<std::string> { "A1" });
    held.open();
    EXPECT_TRUE(held.waitForStarts(3));
}

}
