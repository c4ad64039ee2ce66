#pragma once

// A pool of threads whose jobs each belong to an owner (a user, a client
// address), shared fairly between the owners: an owner's jobs run one at a
// time, each behind that owner's own earlier one, and the owners with a job
// waiting take the free threads in turn. So one owner holds at most one
// thread however many jobs it sends, and a job waits at most for the jobs
// running and one job of each owner ahead of it in the turn, never for
// another owner's whole queue.
//
// stop() (or the destructor) drops the jobs still waiting and waits for
// those running; jobs posted after it are dropped. Thread-safe.

#include <boost/asio/thread_pool.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace service {

class FairPool {
public:
    explicit FairPool(std::size_t threads);
    ~FairPool();
    FairPool(const FairPool&) = delete;
    FairPool& operator=(const FairPool&) = delete;

    void post(const std::string& owner, std::function<void()> job);
    void stop();

private:
    // Starts waiting jobs on the free threads; the caller holds the mutex.
    void startWhatFits();
    void finished(const std::string& owner);

    boost::asio::thread_pool m_threads;
    std::mutex m_mutex;
    std::size_t m_freeThreads;
    // Each owner's jobs not yet started, in the order they came.
    std::map<std::string, std::deque<std::function<void()>>> m_waiting;
    // The owners with a job waiting and none running, next first.
    std::deque<std::string> m_turns;
    // The owners with a job running.
    std::set<std::string> m_running;
    bool m_stopped = false;
};

}
