/*
 * Counts movements of the process in an atomic counter and lists the work under way, with how long
 * each piece has lasted. A Work adds an entry under a fresh id when it is built and removes it
 * when it is destroyed, noting a movement each time. underWay() reads the entries in id order.
 */
#include "Foundation/Progress.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>

namespace kit {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Entry {
    std::string description;
    SteadyClock::time_point since;
};

struct State {
    std::atomic<std::uint64_t> movements{0};
    std::mutex mutex;
    // By id, which grows with each Work: the oldest first.
    std::map<std::uint64_t, Entry> underWay;
    std::uint64_t nextId = 0;
};

// Never destroyed: work still under way at exit (a connection a worker holds)
// ends after every static has gone.
State& state()
{
    static State* const shared = new State;
    return *shared;
}

}

void Progress::note()
{
    // Atomic, so any thread can note a movement without taking the mutex.
    ++state().movements;
}

std::uint64_t Progress::count()
{
    return state().movements.load();
}

Progress::Work::Work(std::string description)
{
    auto& shared = state();
    {
        std::lock_guard lock(shared.mutex);
        id_ = shared.nextId++;
        shared.underWay.emplace(id_, Entry{std::move(description), SteadyClock::now()});
    }
    note();
}

Progress::Work::~Work()
{
    auto& shared = state();
    {
        std::lock_guard lock(shared.mutex);
        shared.underWay.erase(id_);
    }
    note();
}

std::vector<std::string> Progress::underWay()
{
    auto& shared = state();
    const auto now = SteadyClock::now();
    std::vector<std::string> described;
    std::lock_guard lock(shared.mutex);
    for (const auto& [id, entry] : shared.underWay) {
        // Rounded to whole seconds: an entry 2.6 s old reads as "description for 3 s".
        const auto seconds = std::lround(std::chrono::duration<double>(now - entry.since).count());
        described.push_back(entry.description + " for " + std::to_string(seconds) + " s");
    }
    return described;
}

}
