#include "http/FairPool.h"

#include <boost/asio/post.hpp>

#include <utility>

namespace service {

FairPool::FairPool(std::size_t threads)
    : m_threads(threads)
    , m_freeThreads(threads)
{
}

FairPool::~FairPool()
{
    stop();
}

void FairPool::post(const std::string& owner, std::function<void()> job)
{
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        return;
    auto& jobs = m_waiting[owner];
    jobs.push_back(std::move(job));
    if (jobs.size() == 1 && !m_running.contains(owner))
        m_turns.push_back(owner);
    startWhatFits();
}

void FairPool::startWhatFits()
{
    while (m_freeThreads > 0 && !m_turns.empty()) {
        auto owner = std::move(m_turns.front());
        m_turns.pop_front();
        auto waiting = m_waiting.find(owner);
        auto job = std::move(waiting->second.front());
        waiting->second.pop_front();
        if (waiting->second.empty())
            m_waiting.erase(waiting);
        m_running.insert(owner);
        --m_freeThreads;
        boost::asio::post(m_threads, [this, owner = std::move(owner), job = std::move(job)] {
            job();
            finished(owner);
        });
    }
}

void FairPool::finished(const std::string& owner)
{
    std::lock_guard lock(m_mutex);
    m_running.erase(owner);
    ++m_freeThreads;
    // The owner's next job takes its turn behind the owners already waiting.
    if (m_waiting.contains(owner))
        m_turns.push_back(owner);
    startWhatFits();
}

void FairPool::stop()
{
    std::map<std::string, std::deque<std::function<void()>>> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        m_stopped = true;
        dropped.swap(m_waiting);
        m_turns.clear();
    }
    m_threads.stop();
    m_threads.join();
}

}
