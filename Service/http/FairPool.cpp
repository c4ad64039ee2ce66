#include "http/FairPool.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace service {

namespace {

void removeFrom(std::deque<std::string>& turns, const std::string& name)
{
    turns.erase(std::remove(turns.begin(), turns.end(), name), turns.end());
}

// Moves `name` to the back of the turns when `stays`, or out of them.
void toTheBack(std::deque<std::string>& turns, const std::string& name, bool stays)
{
    removeFrom(turns, name);
    if (stays)
        turns.push_back(name);
}

}

FairPool::FairPool(const Limits& limits)
    : m_limits(limits)
    , m_threads(limits.threads)
    , m_freeThreads(limits.threads)
    , m_timekeeper([this] { refuseLateJobs(); })
{
}

FairPool::~FairPool()
{
    stop();
}

void FairPool::post(const Owner& owner, std::function<void()> run, std::function<void()> refuse)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        if (hasRoom(owner)) {
            const auto number = m_nextNumber++;
            m_waiting.emplace(number, Job { owner, Clock::now() + m_limits.mostWait, std::move(run), std::move(refuse) });
            auto& group = m_groups[owner.group];
            auto& waiting = group.waiting[owner.member];
            if (waiting.empty())
                group.turns.push_back(owner.member);
            waiting.push_back(number);
            if (group.waitingCount++ == 0)
                m_groupTurns.push_back(owner.group);
            ++m_members[owner.member].waitingCount;
            startWhatFits();
            m_changed.notify_all();
            return;
        }
    }
    refuse();
}

bool FairPool::hasRoom(const Owner& owner) const
{
    const auto member = m_members.find(owner.member);
    if (member != m_members.end() && member->second.waitingCount >= m_limits.mostWaitingPerMember)
        return false;
    const auto group = m_groups.find(owner.group);
    return group == m_groups.end() || group->second.waitingCount < m_limits.mostWaitingPerGroup;
}

void FairPool::startWhatFits()
{
    while (m_freeThreads > 0) {
        bool started = false;
        // A copy: starting a job reorders the turns.
        const auto groupTurns = m_groupTurns;
        for (std::size_t turn = 0; turn < groupTurns.size() && !started; ++turn)
            started = startNextOf(groupTurns[turn]);
        if (!started)
            return;
    }
}

// Starts the group's next member whose own job is not running, when the
// group may take a thread now; true when it did.
bool FairPool::startNextOf(const std::string& groupName)
{
    auto& group = m_groups.at(groupName);
    if (m_freeThreads == 1 && group.running > 0)
        return false;
    const auto next = std::find_if(group.turns.begin(), group.turns.end(),
        [this](const std::string& member) { return !m_members.at(member).running; });
    if (next == group.turns.end())
        return false;
    const auto memberName = *next;
    auto job = takeOldest(groupName, memberName);
    // Both go to the back of their turns, behind those that waited with them.
    toTheBack(group.turns, memberName, group.waiting.contains(memberName));
    toTheBack(m_groupTurns, groupName, group.waitingCount > 0);
    ++group.running;
    m_members.at(memberName).running = true;
    --m_freeThreads;
    boost::asio::post(m_threads, [this, owner = std::move(job.owner), run = std::move(job.run)] {
        run();
        finished(owner);
    });
    return true;
}

FairPool::Job FairPool::takeOldest(const std::string& groupName, const std::string& memberName)
{
    auto& group = m_groups.at(groupName);
    auto& waiting = group.waiting.at(memberName);
    const auto number = waiting.front();
    waiting.pop_front();
    if (waiting.empty()) {
        group.waiting.erase(memberName);
        removeFrom(group.turns, memberName);
    }
    if (--group.waitingCount == 0)
        removeFrom(m_groupTurns, groupName);
    --m_members.at(memberName).waitingCount;
    auto job = std::move(m_waiting.at(number));
    m_waiting.erase(number);
    return job;
}

void FairPool::forgetIfIdle(const std::string& groupName, const std::string& memberName)
{
    const auto group = m_groups.find(groupName);
    if (group != m_groups.end() && group->second.waitingCount == 0 && group->second.running == 0)
        m_groups.erase(group);
    const auto member = m_members.find(memberName);
    if (member != m_members.end() && member->second.waitingCount == 0 && !member->second.running)
        m_members.erase(member);
}

void FairPool::finished(const Owner& owner)
{
    std::lock_guard lock(m_mutex);
    // The jobs that waited were dropped with their turns.
    if (m_stopped)
        return;
    auto& group = m_groups.at(owner.group);
    --group.running;
    m_members.at(owner.member).running = false;
    ++m_freeThreads;
    // The group's and the member's next jobs take their turns behind those
    // that waited while they ran.
    toTheBack(group.turns, owner.member, group.waiting.contains(owner.member));
    toTheBack(m_groupTurns, owner.group, group.waitingCount > 0);
    forgetIfIdle(owner.group, owner.member);
    startWhatFits();
}

void FairPool::refuseLateJobs()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopped) {
        if (m_waiting.empty()) {
            m_changed.wait(lock);
        } else {
            // A copy: the job may leave while the lock is let go.
            const auto deadline = m_waiting.begin()->second.deadline;
            m_changed.wait_until(lock, deadline);
        }
        std::vector<std::function<void()>> refusals;
        const auto now = Clock::now();
        while (!m_stopped && !m_waiting.empty() && m_waiting.begin()->second.deadline <= now) {
            // Jobs leave in the order they came, so the oldest job is also
            // its member's oldest in its group.
            const auto owner = m_waiting.begin()->second.owner;
            refusals.push_back(std::move(takeOldest(owner.group, owner.member).refuse));
            forgetIfIdle(owner.group, owner.member);
        }
        if (refusals.empty())
            continue;
        lock.unlock();
        for (const auto& refuse : refusals)
            refuse();
        lock.lock();
    }
}

void FairPool::stop()
{
    std::map<std::uint64_t, Job> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        m_stopped = true;
        dropped.swap(m_waiting);
        m_groupTurns.clear();
        m_changed.notify_all();
    }
    m_timekeeper.join();
    m_threads.stop();
    m_threads.join();
}

}
