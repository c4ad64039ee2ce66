#include "http/BodyBudget.h"

#include <malloc.h>

#include <algorithm>
#include <utility>

namespace service {

namespace {

// A burst worth returning memory after: the bodies in flight reached this
// much, then fell to no more than kQuietBytes.
constexpr std::size_t kBurstBytes = 16 * 1024 * 1024;
constexpr std::size_t kQuietBytes = 1024 * 1024;

}

BodyBudget::Claim::Claim(std::shared_ptr<BodyBudget> budget, boost::asio::ip::address address)
    : m_budget(std::move(budget))
    , m_address(std::move(address))
{
}

BodyBudget::Claim::~Claim()
{
    if (m_bytes > 0)
        m_budget->release(m_address, m_bytes);
}

bool BodyBudget::Claim::growTo(std::size_t bytes)
{
    if (bytes <= m_bytes)
        return true;
    if (!m_budget->grow(m_address, m_bytes, bytes))
        return false;
    m_bytes = bytes;
    return true;
}

BodyBudget::BodyBudget(std::size_t bytes, std::size_t bytesPerAddress)
    : m_budget(bytes)
    , m_bytesPerAddress(bytesPerAddress)
{
}

std::unique_ptr<BodyBudget::Claim> BodyBudget::claim(
    const boost::asio::ip::address& address, std::optional<std::size_t> announced)
{
    if (announced && (*announced > m_bytesPerAddress || *announced > roomFor(*announced)))
        return nullptr;
    return std::make_unique<Claim>(shared_from_this(), address);
}

std::size_t BodyBudget::takenBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_taken;
}

std::size_t BodyBudget::roomFor(std::size_t bodyBytes) const
{
    return bodyBytes <= kSmallBodyBytes ? m_budget : m_budget - m_budget / kSmallBodiesShare;
}

bool BodyBudget::grow(const boost::asio::ip::address& address, std::size_t fromBytes, std::size_t toBytes)
{
    const auto added = toBytes - fromBytes;
    std::lock_guard lock(m_mutex);
    auto& byAddress = m_takenByAddress[address];
    const auto room = roomFor(toBytes);
    if (byAddress + added > m_bytesPerAddress || m_taken > room || added > room - m_taken) {
        if (byAddress == 0)
            m_takenByAddress.erase(address);
        return false;
    }
    byAddress += added;
    m_taken += added;
    m_peak = std::max(m_peak, m_taken);
    return true;
}

void BodyBudget::release(const boost::asio::ip::address& address, std::size_t bytes)
{
    bool burstOver = false;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_takenByAddress.find(address);
        if (found != m_takenByAddress.end() && (found->second -= bytes) == 0)
            m_takenByAddress.erase(found);
        m_taken -= bytes;
        // The allocator keeps what the bodies of a burst took; once they are
        // mostly gone it is given back, once a burst.
        if (m_taken <= kQuietBytes && m_peak >= kBurstBytes) {
            m_peak = m_taken;
            burstOver = true;
        }
    }
    if (burstOver)
        ::malloc_trim(0);
}

}
