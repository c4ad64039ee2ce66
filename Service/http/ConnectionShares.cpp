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
    auto& holding = m_byAddress[address];
    Admission* toClose = nullptr;
    if (holding.open < m_sharePerAddress && m_open >= m_cap)
        toClose = connectionToClose(holding.open);
    if (holding.open >= m_sharePerAddress || (m_open >= m_cap && !toClose)) {
        if (holding.open == 0)
            m_byAddress.erase(address);
        return nullptr;
    }
    if (toClose)
        evict(*toClose);
    ++m_open;
    ++holding.open;
    return std::make_unique<Admission>(shared_from_this(), address);
}

ConnectionShares::Admission* ConnectionShares::connectionToClose(std::size_t newcomerOpen)
{
    Holding* most = nullptr;
    for (auto& [address, holding] : m_byAddress) {
        if (!holding.waiting.empty() && (!most || holding.open > most->open))
            most = &holding;
    }
    // Closing one of the address's connections must leave it no fewer than
    // the newcomer will hold, or two addresses would take turns forever.
    if (!most || most->open < newcomerOpen + 2)
        return nullptr;
    return most->waiting.front();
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
    auto& waiting = m_byAddress[admission.m_address].waiting;
    admission.m_waitingPlace = waiting.insert(waiting.end(), &admission);
    admission.m_waiting = true;
}

void ConnectionShares::serves(Admission& admission)
{
    std::lock_guard lock(m_mutex);
    if (!admission.m_waiting)
        return;
    m_byAddress[admission.m_address].waiting.erase(admission.m_waitingPlace);
    admission.m_waiting = false;
}

void ConnectionShares::release(Admission& admission)
{
    std::lock_guard lock(m_mutex);
    if (!admission.m_evicted)
        forget(admission);
}

// Takes the admission out of the counts and the waiting lists; the caller
// holds the mutex.
void ConnectionShares::forget(Admission& admission)
{
    auto found = m_byAddress.find(admission.m_address);
    if (found == m_byAddress.end())
        return;
    auto& holding = found->second;
    if (admission.m_waiting) {
        holding.waiting.erase(admission.m_waitingPlace);
        admission.m_waiting = false;
    }
    --m_open;
    if (--holding.open == 0)
        m_byAddress.erase(found);
}

}
