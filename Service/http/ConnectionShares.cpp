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
    m_shares->release(m_address);
}

ConnectionShares::ConnectionShares(std::size_t cap, std::size_t sharePerAddress)
    : m_cap(cap)
    , m_sharePerAddress(sharePerAddress)
{
}

std::unique_ptr<ConnectionShares::Admission> ConnectionShares::admit(const boost::asio::ip::address& address)
{
    {
        std::lock_guard lock(m_mutex);
        auto& ofAddress = m_openByAddress[address];
        if (m_open >= m_cap || ofAddress >= m_sharePerAddress) {
            if (ofAddress == 0)
                m_openByAddress.erase(address);
            return nullptr;
        }
        ++m_open;
        ++ofAddress;
    }
    return std::make_unique<Admission>(shared_from_this(), address);
}

void ConnectionShares::release(const boost::asio::ip::address& address)
{
    std::lock_guard lock(m_mutex);
    --m_open;
    auto found = m_openByAddress.find(address);
    if (found != m_openByAddress.end() && --found->second == 0)
        m_openByAddress.erase(found);
}

}
