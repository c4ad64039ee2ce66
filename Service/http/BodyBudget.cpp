#include "http/BodyBudget.h"

#include <malloc.h>

namespace service {

namespace {

// A burst worth returning memory after: the bodies in flight reached this
// much, then fell to no more than kQuietBytes.
constexpr std::size_t kBurstBytes = 16 * 1024 * 1024;
constexpr std::size_t kQuietBytes = 1024 * 1024;

}

BodyBudget::Reservation::Reservation(std::shared_ptr<BodyBudget> budget, std::size_t bytes)
    : m_budget(std::move(budget))
    , m_bytes(bytes)
{
}

BodyBudget::Reservation::~Reservation()
{
    m_budget->release(m_bytes);
}

BodyBudget::BodyBudget(std::size_t bytes)
    : m_budget(bytes)
{
}

std::optional<std::shared_ptr<BodyBudget::Reservation>> BodyBudget::reserve(std::size_t bytes)
{
    if (bytes == 0)
        return std::shared_ptr<Reservation>();
    const auto room = roomFor(bytes);
    auto reserved = m_reserved.load();
    do {
        if (bytes > room || reserved > room - bytes)
            return std::nullopt;
    } while (!m_reserved.compare_exchange_weak(reserved, reserved + bytes));
    auto peak = m_peak.load();
    while (peak < reserved + bytes && !m_peak.compare_exchange_weak(peak, reserved + bytes)) {
    }
    return std::make_shared<Reservation>(shared_from_this(), bytes);
}

std::size_t BodyBudget::roomFor(std::size_t bytes) const
{
    return bytes <= kSmallBodyBytes ? m_budget : m_budget - m_budget / kSmallBodiesShare;
}

void BodyBudget::release(std::size_t bytes)
{
    // The allocator keeps what the bodies of a burst took; once they are
    // mostly gone it is given back, once a burst.
    const auto left = m_reserved.fetch_sub(bytes) - bytes;
    if (left <= kQuietBytes && m_peak.load() >= kBurstBytes && m_peak.exchange(left) >= kBurstBytes)
        ::malloc_trim(0);
}

}
