#pragma once

// A pool of threads whose jobs each belong to a member (a user) of a group
// (the address group the job came from), shared fairly:
// first between the groups, then between the members of each group. A
// member's jobs run one at a time, each behind that member's own earlier
// one; the groups with a job that may start take the free threads in turn,
// and within a group its members do, a group or member whose job ends
// going behind those that waited meanwhile. So many members of one group,
// or one member under many addresses of it, take one group's turn. And a
// group that runs a job leaves the last free thread to a group that runs
// none: a group arriving while another has jobs enough for every thread
// starts at once, not after the busy group's jobs.
//
// Every wait is bounded. A job finds a place among the waiting ones only
// while its member has fewer than Limits::mostWaitingPerMember waiting and
// its group fewer than Limits::mostWaitingPerGroup; beyond them it is
// refused at once. A job that has waited Limits::mostWait without starting
// is refused then, and never runs. A refused job's `refuse` is called
// instead of its `run`, on the thread that posted it or on the pool's own
// timekeeping thread, never while the pool's lock is held.
//
// stop() (or the destructor) drops the jobs still waiting, neither run nor
// refused, and waits for those running; jobs posted after it are dropped.
// Thread-safe.

#include <boost/asio/thread_pool.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace service {

class FairPool {
public:
    using Clock = std::chrono::steady_clock;

    struct Owner {
        std::string group;
        std::string member;
    };

    struct Limits {
        std::size_t threads = 1;
        std::size_t mostWaitingPerMember = 1;
        std::size_t mostWaitingPerGroup = 1;
        std::chrono::milliseconds mostWait {};
    };

    explicit FairPool(const Limits& limits);
    ~FairPool();
    FairPool(const FairPool&) = delete;
    FairPool& operator=(const FairPool&) = delete;

    // Runs `run` on a thread of the pool in its turn, or calls `refuse`
    // instead (see above); exactly one of them is called, unless the pool
    // stops first.
    void post(const Owner& owner, std::function<void()> run, std::function<void()> refuse);
    void stop();

private:
    struct Job {
        Owner owner;
        Clock::time_point deadline;
        std::function<void()> run;
        std::function<void()> refuse;
    };
    struct Group {
        // The members with a job waiting in this group, next first.
        std::deque<std::string> turns;
        // Each member's waiting jobs, by number, in the order they came.
        std::map<std::string, std::deque<std::uint64_t>> waiting;
        std::size_t waitingCount = 0;
        std::size_t running = 0;
    };
    struct Member {
        std::size_t waitingCount = 0;
        bool running = false;
    };

    // The caller holds the mutex in each.
    bool hasRoom(const Owner& owner) const;
    void startWhatFits();
    bool startNextOf(const std::string& groupName);
    // Takes the member's oldest waiting job of the group off the waiting
    // lists and gives it.
    Job takeOldest(const std::string& groupName, const std::string& memberName);
    void forgetIfIdle(const std::string& groupName, const std::string& memberName);

    void finished(const Owner& owner);
    // The timekeeping thread: refuses each waiting job at its deadline.
    void refuseLateJobs();

    const Limits m_limits;
    boost::asio::thread_pool m_threads;

    std::mutex m_mutex;
    // Told when a job comes to wait, and when the pool stops.
    std::condition_variable m_changed;
    std::size_t m_freeThreads;
    // The waiting jobs by number: the order they came in, which is also the
    // order of their deadlines, as every job may wait as long.
    std::map<std::uint64_t, Job> m_waiting;
    std::uint64_t m_nextNumber = 0;
    std::map<std::string, Group> m_groups;
    // The groups with a job waiting, next first.
    std::deque<std::string> m_groupTurns;
    std::map<std::string, Member> m_members;
    bool m_stopped = false;
    // Started last, once everything it uses is there.
    std::thread m_timekeeper;
};

}
