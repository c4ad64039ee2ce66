#include "http/BodyBudget.h"

#include <malloc.h>

namespace service {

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
    if (bytes <= kUnreservedBytes)
        return std::shared_ptr<Reservation>();
    auto reserved = m_reserved.load();
    do {
        if (bytes > m_budget || reserved > m_budget - bytes)
            return std::nullopt;
    } while (!m_reserved.compare_exchange_weak(reserved, reserved + bytes));
    return std::make_shared<Reservation>(shared_from_this(), bytes);
}

void BodyBudget::release(std::size_t bytes)
{
    // The allocator keeps what the bodies of a burst took; with the last of
    // them gone it is given back.
    if (m_reserved.fetch_sub(bytes) == bytes)
        ::malloc_trim(0);
}

}
