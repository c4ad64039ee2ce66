/*
 * Counts open connections in all, per address group and per address. For each kind of wait it
 * keeps an ordered set of groups and, inside each group, an ordered set of addresses, so admit
 * finds the connection to close from the first elements without a scan. Every count or wait change
 * goes through change(): an entry in a std::set must not have its ordering keys altered while
 * inside it. Both eviction and an admission's destructor end in forget(), and m_evicted keeps the
 * second from running it again.
 */
#include "http/ConnectionShares.h"

#include <utility>

namespace service {

ConnectionShares::Admission::Admission(
    std::shared_ptr<ConnectionShares> shares, AddressGroup group, boost::asio::ip::address address)
    : m_shares(std::move(shares))
    , m_group(std::move(group))
    , m_address(std::move(address))
{
}

// Gives the place back unless an eviction already did; the shared pointer keeps the shares alive
// until this runs.
ConnectionShares::Admission::~Admission()
{
    m_shares->release(*this);
}

void ConnectionShares::Admission::awaitsClient()
{
    m_shares->waits(*this, Wait::ForRequest);
}

void ConnectionShares::Admission::receivesBody()
{
    m_shares->waits(*this, Wait::ForBody);
}

void ConnectionShares::Admission::serves()
{
    m_shares->waits(*this, std::nullopt);
}

ConnectionShares::ConnectionShares(const Shares& shares)
    : m_shares(shares)
{
}

std::unique_ptr<ConnectionShares::Admission> ConnectionShares::admit(const boost::asio::ip::address& address)
{
    auto groupName = AddressGroup::of(address);
    std::lock_guard lock(m_mutex);
    std::size_t groupOpen = 0;
    std::size_t addressOpen = 0;
    if (auto group = m_groups.find(groupName); group != m_groups.end()) {
        groupOpen = group->second.open;
        if (auto share = group->second.addresses.find(address); share != group->second.addresses.end())
            addressOpen = share->second.open;
    }
    // Shares are checked before the cap, so a newcomer over its own share never causes an
    // eviction.
    if (groupOpen >= m_shares.perGroup || addressOpen >= m_shares.perAddress)
        return nullptr;
    // At the cap exactly one connection is taken out first, so m_open is back at the cap after the
    // increment below. The eviction callback runs with the mutex held and must not call back into
    // the shares.
    if (m_open >= m_shares.cap) {
        auto* evicted = evictedFor(groupOpen);
        if (!evicted)
            return nullptr;
        evict(*evicted);
    }
    auto& group = m_groups[groupName];
    auto& share = group.addresses[address];
    change(group, share, [&] {
        ++share.open;
        ++group.open;
    });
    ++m_open;
    return std::make_unique<Admission>(shared_from_this(), std::move(groupName), address);
}

std::size_t ConnectionShares::waitingCount()
{
    std::lock_guard lock(m_mutex);
    return m_waitingCount;
}

ConnectionShares::Admission* ConnectionShares::evictedFor(std::size_t newcomerGroupOpen) const
{
    // Takes the top group, its top address, then the front of that address's list. Waits are
    // appended at the end, so the front has waited longest.
    auto firstOf = [this](Wait wait) {
        const auto index = static_cast<std::size_t>(wait);
        const auto* group = m_groupRanks[index].begin()->holder;
        const auto* address = group->addressRanks[index].begin()->holder;
        return address->waiting[index].front();
    };
    if (!m_groupRanks[static_cast<std::size_t>(Wait::ForRequest)].empty())
        return firstOf(Wait::ForRequest);
    const auto& receiving = m_groupRanks[static_cast<std::size_t>(Wait::ForBody)];
    // For example, a newcomer whose group holds 2 may take from a receiving group holding 4 (4 >
    // 3), which leaves 3 against the newcomer's 3. A group holding 3 is passed over.
    if (!receiving.empty() && receiving.begin()->open > newcomerGroupOpen + 1)
        return firstOf(Wait::ForBody);
    return nullptr;
}

void ConnectionShares::evict(Admission& admission)
{
    forget(admission);
    admission.m_evicted = true;
    if (admission.m_evict)
        admission.m_evict();
}

void ConnectionShares::waits(Admission& admission, std::optional<Wait> wait)
{
    std::lock_guard lock(m_mutex);
    // Repeating the current wait keeps the list place and its since. A connection going from idle
    // to reading headers therefore keeps its seniority.
    if (admission.m_evicted || admission.m_wait == wait)
        return;
    auto& group = m_groups.at(admission.m_group);
    auto& share = group.addresses.at(admission.m_address);
    change(group, share, [&] {
        if (admission.m_wait) {
            share.waiting[static_cast<std::size_t>(*admission.m_wait)].erase(admission.m_place);
            --m_waitingCount;
        }
        admission.m_wait = wait;
        if (!wait)
            return;
        auto& waiting = share.waiting[static_cast<std::size_t>(*wait)];
        // m_since only grows, so a list's front has the smallest since, and that front's since
        // ranks its address.
        admission.m_since = m_nextSince++;
        admission.m_place = waiting.insert(waiting.end(), &admission);
        ++m_waitingCount;
    });
}

void ConnectionShares::release(Admission& admission)
{
    std::lock_guard lock(m_mutex);
    if (!admission.m_evicted)
        forget(admission);
}

void ConnectionShares::forget(Admission& admission)
{
    auto group = m_groups.find(admission.m_group);
    auto share = group->second.addresses.find(admission.m_address);
    change(group->second, share->second, [&] {
        if (admission.m_wait) {
            share->second.waiting[static_cast<std::size_t>(*admission.m_wait)].erase(admission.m_place);
            --m_waitingCount;
            admission.m_wait.reset();
        }
        --share->second.open;
        --group->second.open;
    });
    --m_open;
    // Erased only after change() has unranked them, so no set keeps a pointer to a destroyed
    // share. An address with none open has none waiting, so rank() put nothing back for it.
    if (share->second.open == 0)
        group->second.addresses.erase(share);
    if (group->second.open == 0)
        m_groups.erase(group);
}

template<class Change>
void ConnectionShares::change(GroupShare& group, AddressShare& address, Change change)
{
    unrank(group, address);
    change();
    rank(group, address);
}

void ConnectionShares::unrank(GroupShare& group, AddressShare& address)
{
    for (std::size_t wait = 0; wait < kWaits; ++wait) {
        if (auto& ranked = address.ranked[wait]) {
            group.addressRanks[wait].erase(*ranked);
            ranked.reset();
        }
        if (auto& ranked = group.ranked[wait]) {
            m_groupRanks[wait].erase(*ranked);
            ranked.reset();
        }
    }
}

void ConnectionShares::rank(GroupShare& group, AddressShare& address)
{
    for (std::size_t wait = 0; wait < kWaits; ++wait) {
        const auto& waiting = address.waiting[wait];
        if (!waiting.empty()) {
            address.ranked[wait] = Rank<AddressShare> { address.open, waiting.front()->m_since, &address };
            group.addressRanks[wait].insert(*address.ranked[wait]);
        }
        const auto& addressRanks = group.addressRanks[wait];
        if (!addressRanks.empty()) {
            // A group's since is that of its top address, which is ranked by open count first.
            // This is not necessarily the group's longest waiting connection.
            group.ranked[wait] = Rank<GroupShare> { group.open, addressRanks.begin()->since, &group };
            m_groupRanks[wait].insert(*group.ranked[wait]);
        }
    }
}

}
