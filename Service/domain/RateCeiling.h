#pragma once

// How often all clients together may do one kind of thing: at most the
// ceiling in any one second of the service's clock, whatever their
// addresses, beside what each address may do (see AddressQuota). Counted in
// memory since the service started. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace service {

class RateCeiling {
public:
    // Takes one of the second `now` (seconds since 1970); false when
    // `ceiling` have been taken in that second already.
    bool take(std::int64_t now, std::size_t ceiling);

private:
    std::mutex m_mutex;
    std::int64_t m_second = 0;
    std::size_t m_taken = 0;
};

}
