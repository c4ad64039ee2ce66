#include "http/ConnectionShares.h"

#include <utility>

namespace service {

ConnectionShares::Admission::Admission(std::shared_ptr<ConnectionShares> shares, boost::asio::ip::address address)
    : m_shares(std::move(shares))
    , m_address(std::move(address))
{
}

ConnectionShares::Admission::~Admission()
{
    m_shares->release(*this);
}

void ConnectionShares::Admission::awaitsClient()
{
    m_shares->awaitsClient(*this);
}

void ConnectionShares::Admission::serves()
{
    m_shares->serves(*this);
}

ConnectionShares::ConnectionShares(std::size_t cap, std::size_t sharePerAddress)
    : m_cap(cap)
    , m_sharePerAddress(sharePerAddress)
{
}

std::unique_ptr<ConnectionShares::Admission> ConnectionShares::admit(const boost::asio::ip::address& address)
{
    std::lock_guard lock(m_mutex);
    auto& open = m_openByAddress[address];
    if (open >= m_sharePerAddress || (m_open >= m_cap && m_waiting.empty())) {
        if (open == 0)
            m_openByAddress.erase(address);
        return nullptr;
    }
    if (m_open >= m_cap)
        evict(*m_waiting.front());
    ++m_open;
    ++open;
    return std::make_unique<Admission>(shared_from_this(), address);
}

void ConnectionShares::evict(Admission& admission)
{
    forget(admission);
    admission.m_evicted = true;
    if (admission.m_evict)
        admission.m_evict();
}

void ConnectionShares::awaitsClient(Admission& admission)
{
    std::lock_guard lock(m_mutex);
    if (admission.m_evicted || admission.m_waiting)
        return;
    admission.m_waitingPlace = m_waiting.insert(m_waiting.end(), &admission);
    admission.m_waiting = true;
}

std::size_t ConnectionShares::waitingCount()
{
    std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

void ConnectionShares::serves(Admission& admission)
{
    std::lock_guard lock(m_mutex);
    if (!admission.m_waiting)
        return;
    m_waiting.erase(admission.m_waitingPlace);
    admission.m_waiting = false;
}

void ConnectionShares::release(Admission& admission)
{
    std::lock_guard lock(m_mutex);
    if (!admission.m_evicted)
        forget(admission);
}

// Takes the admission out of the counts and the waiting list; the caller
// holds the mutex.
void ConnectionShares::forget(Admission& admission)
{
    if (admission.m_waiting) {
        m_waiting.erase(admission.m_waitingPlace);
        admission.m_waiting = false;
    }
    --m_open;
    auto found = m_openByAddress.find(admission.m_address);
    if (found != m_openByAddress.end() && --found->second == 0)
        m_openByAddress.erase(found);
}

}
