/*
 * Keeps, under one mutex, the total taken, each group's bytes with its per-address split and its
 * claims still arriving, and the peak since memory was last trimmed. A Claim forwards growTo(),
 * complete() and its destruction to the budget, and keeps the budget alive through a shared
 * pointer. grow() checks both shares, then refuses bodies of larger groups until the total fits.
 * giveBack() lowers every count and erases the entries it empties.
 */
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

BodyBudget::Claim::Claim(std::shared_ptr<BodyBudget> budget, AddressGroup group, boost::asio::ip::address address)
    : m_budget(std::move(budget))
    , m_group(std::move(group))
    , m_address(std::move(address))
{
}

BodyBudget::Claim::~Claim()
{
    m_budget->release(*this);
}

bool BodyBudget::Claim::growTo(std::size_t bytes)
{
    return m_budget->grow(*this, bytes);
}

bool BodyBudget::Claim::complete()
{
    return m_budget->complete(*this);
}

BodyBudget::BodyBudget(const Shares& shares)
    : m_shares(shares)
{
}

std::unique_ptr<BodyBudget::Claim> BodyBudget::claim(
    const boost::asio::ip::address& address, std::optional<std::size_t> announced)
{
    // A chunked body, with no announced length, always gets a claim; its shares are checked only
    // as it grows.
    if (announced
        && (*announced > m_shares.bytesPerAddress || *announced > m_shares.bytesPerGroup
            || *announced > roomFor(*announced)))
        return nullptr;
    return std::make_unique<Claim>(shared_from_this(), AddressGroup::of(address), address);
}

std::size_t BodyBudget::takenBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_taken;
}

std::size_t BodyBudget::roomFor(std::size_t bodyBytes) const
{
    const auto budget = m_shares.budgetBytes;
    // With a 64 MiB budget, bodies up to 16 KiB may fill all 64 MiB, and larger ones only 56 MiB.
    return bodyBytes <= kSmallBodyBytes ? budget : budget - budget / kSmallBodiesShare;
}

bool BodyBudget::grow(Claim& claim, std::size_t toBytes)
{
    std::lock_guard lock(m_mutex);
    if (claim.m_preempted)
        return false;
    if (toBytes <= claim.m_bytes)
        return true;
    const auto added = toBytes - claim.m_bytes;
    auto& group = m_groups[claim.m_group];
    auto& byAddress = group.bytesByAddress[claim.m_address];
    bool fits = byAddress + added <= m_shares.bytesPerAddress && group.bytes + added <= m_shares.bytesPerGroup;
    const auto room = roomFor(toBytes);
    // `m_taken > room` is tested first, so `room - m_taken` cannot wrap. Each pass refuses one
    // body and frees its room, until the growth fits or no group holds enough to yield.
    while (fits && (m_taken > room || added > room - m_taken)) {
        auto* preempted = preemptedFor(group, added);
        if (preempted)
            preempt(*preempted);
        fits = preempted != nullptr;
    }
    if (!fits) {
        // What this call made for the claim, when it had nothing yet.
        giveBack(claim, 0);
        return false;
    }
    byAddress += added;
    group.bytes += added;
    // A claim is in `arriving` only while it holds room; complete() and giveBack() take it out.
    group.arriving.insert(&claim);
    m_taken += added;
    claim.m_bytes = toBytes;
    m_peak = std::max(m_peak, m_taken);
    return true;
}

bool BodyBudget::complete(Claim& claim)
{
    std::lock_guard lock(m_mutex);
    if (claim.m_preempted)
        return false;
    claim.m_complete = true;
    if (auto found = m_groups.find(claim.m_group); found != m_groups.end())
        found->second.arriving.erase(&claim);
    return true;
}

void BodyBudget::release(Claim& claim)
{
    bool burstOver = false;
    {
        std::lock_guard lock(m_mutex);
        giveBack(claim, claim.m_bytes);
        // The allocator keeps what the bodies of a burst took; once they are
        // mostly gone it is given back, once a burst.
        if (m_taken <= kQuietBytes && m_peak >= kBurstBytes) {
            // After a burst peaking at 16 MiB, the trim runs once the total falls to 1 MiB or
            // less. Resetting the peak means the next trim needs another such burst. The trim
            // itself runs after the lock is let go.
            m_peak = m_taken;
            burstOver = true;
        }
    }
    if (burstOver)
        ::malloc_trim(0);
}

BodyBudget::Claim* BodyBudget::preemptedFor(const GroupTake& group, std::size_t added)
{
    const GroupTake* largest = nullptr;
    for (const auto& [name, other] : m_groups) {
        // The chosen group must not be the newcomer's, must have a body still arriving, and must
        // hold more than the newcomer's group would after `added`. A whole body is never picked,
        // since complete() took it out of `arriving`.
        if (&other != &group && !other.arriving.empty() && other.bytes > group.bytes + added
            && (!largest || other.bytes > largest->bytes))
            largest = &other;
    }
    if (!largest)
        return nullptr;
    return *std::max_element(largest->arriving.begin(), largest->arriving.end(),
        [](const Claim* one, const Claim* other) { return one->m_bytes < other->m_bytes; });
}

void BodyBudget::preempt(Claim& claim)
{
    giveBack(claim, claim.m_bytes);
    claim.m_preempted = true;
    if (claim.m_preempt)
        claim.m_preempt();
}

void BodyBudget::giveBack(Claim& claim, std::size_t bytes)
{
    claim.m_bytes -= bytes;
    m_taken -= bytes;
    auto group = m_groups.find(claim.m_group);
    if (group == m_groups.end())
        return;
    group->second.bytes -= bytes;
    if (claim.m_bytes == 0)
        group->second.arriving.erase(&claim);
    auto address = group->second.bytesByAddress.find(claim.m_address);
    // An address entry goes once it holds nothing, and the group goes once it holds nothing and
    // has no body arriving.
    if (address != group->second.bytesByAddress.end() && (address->second -= bytes) == 0)
        group->second.bytesByAddress.erase(address);
    if (group->second.bytes == 0 && group->second.arriving.empty())
        m_groups.erase(group);
}

}
