#pragma once

// How often one holder may do one kind of thing: at most the quota in any
// window (an hour for the new accounts of a client address, a minute for the
// writes anyone may send without a session and for the texts a user writes
// to the community). A holder is named by text: a client address, or a user
// (holderOf). Counted in memory since the service started; holders whose
// window has passed are forgotten, so the counts stay as many as the holders
// of the last window. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace service {

class WindowQuota {
public:
    static constexpr std::int64_t kHourSeconds = 60 * 60;
    static constexpr std::int64_t kMinuteSeconds = 60;

    explicit WindowQuota(std::int64_t windowSeconds);

    // The holder that names a user, apart from every client address.
    static std::string holderOf(std::int64_t userId);

    // Takes one of the holder's quota at `now`; false when its quota of the
    // last window is used up.
    bool take(const std::string& holder, std::int64_t now, std::size_t quota);
    // Whether take() would succeed now, taking nothing.
    bool allows(const std::string& holder, std::int64_t now, std::size_t quota);

private:
    void forgetBefore(std::int64_t since);

    const std::int64_t m_windowSeconds;
    std::mutex m_mutex;
    std::map<std::string, std::deque<std::int64_t>> m_takenByHolder;
    std::size_t m_takesSinceSweep = 0;
};

}
