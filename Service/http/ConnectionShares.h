#pragma once

// The open connections of a server: in all, by address group (see
// AddressGroup) and by client address. A new connection is admitted while
// its group holds fewer than a group's share and its address fewer than an
// address's share. At the cap, room is made for it from the group holding
// the most connections, and inside that group from the address holding the
// most, by closing the connection of theirs that has waited longest on its
// client: idle between requests or still sending its request's headers.
// A connection receiving its body (which the connection keeps to a minimum
// rate, or ends) is closed only when no connection anywhere waits so, and
// only for a group holding fewer than the one it is taken from; a
// connection serving a request is never the one closed. So neither a few
// addresses holding their shares, nor thousands holding one connection
// each, nor the many addresses of one group keep a newcomer out, and an
// honest upload on a slow link is not cut to make room for them. An
// admission is held by its connection and given back when it is destroyed;
// the connection says what it is doing, and is told through its eviction
// callback when it has been chosen to make room (its place is given to the
// newcomer at once). Thread-safe.

#include "base/AddressGroup.h"

#include <boost/asio/ip/address.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace service {

class ConnectionShares : public std::enable_shared_from_this<ConnectionShares> {
public:
    struct Shares {
        std::size_t cap = 0;
        std::size_t perGroup = 0;
        std::size_t perAddress = 0;
    };

    class Admission;

private:
    // What a connection waits on its client for, in the order its
    // connections are closed to make room.
    enum class Wait { ForRequest, ForBody };
    static constexpr std::size_t kWaits = 2;

    struct AddressShare;
    struct GroupShare;

    // Orders the addresses of a group, or the groups, by the connections
    // they hold (most first), then by how long their longest waiting one has
    // waited (longest first).
    template<class Holder>
    struct Rank {
        std::size_t open;
        std::uint64_t since;
        Holder* holder;

        bool operator<(const Rank& other) const
        {
            if (open != other.open)
                return open > other.open;
            if (since != other.since)
                return since < other.since;
            return holder < other.holder;
        }
    };

    struct AddressShare {
        std::size_t open = 0;
        std::array<std::list<Admission*>, kWaits> waiting;
        std::array<std::optional<Rank<AddressShare>>, kWaits> ranked;
    };

    struct GroupShare {
        std::size_t open = 0;
        std::map<boost::asio::ip::address, AddressShare> addresses;
        std::array<std::set<Rank<AddressShare>>, kWaits> addressRanks;
        std::array<std::optional<Rank<GroupShare>>, kWaits> ranked;
    };

public:
    class Admission {
    public:
        Admission(std::shared_ptr<ConnectionShares> shares, AddressGroup group, boost::asio::ip::address address);
        ~Admission();
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;

        // Called at most once, from any thread, when the connection is to
        // close to make room; set before the first awaitsClient().
        void whenEvicted(std::function<void()> evict) { m_evict = std::move(evict); }
        // The connection waits on its client for a request, or for the rest
        // of its headers; it keeps its place among those waiting while it
        // goes from one to the other.
        void awaitsClient();
        // The connection receives a request's body.
        void receivesBody();
        // The connection serves a request and is not chosen.
        void serves();

    private:
        friend class ConnectionShares;

        std::shared_ptr<ConnectionShares> m_shares;
        AddressGroup m_group;
        boost::asio::ip::address m_address;
        std::function<void()> m_evict;
        // Guarded by the shares' mutex.
        std::optional<Wait> m_wait;
        std::uint64_t m_since = 0;
        std::list<Admission*>::iterator m_place;
        bool m_evicted = false;
    };

    explicit ConnectionShares(const Shares& shares);

    // Nothing when the group's or the address's share is reached, or at the
    // cap with no connection that may make room.
    std::unique_ptr<Admission> admit(const boost::asio::ip::address& address);
    // How many connections wait on their clients now (for a request or a body).
    std::size_t waitingCount();

private:
    // The connection to close so that a newcomer of a group holding
    // `newcomerGroupOpen` may come in; the caller holds the mutex.
    Admission* evictedFor(std::size_t newcomerGroupOpen) const;
    void evict(Admission& admission);
    void waits(Admission& admission, std::optional<Wait> wait);
    void release(Admission& admission);
    // Takes the admission out of the counts, and its address and group once
    // they hold nothing; the caller holds the mutex.
    void forget(Admission& admission);
    // Changes what one address holds; its ranks and its group's are taken
    // out before and put back after. The caller holds the mutex.
    template<class Change>
    void change(GroupShare& group, AddressShare& address, Change change);
    void unrank(GroupShare& group, AddressShare& address);
    void rank(GroupShare& group, AddressShare& address);

    const Shares m_shares;
    std::mutex m_mutex;
    std::size_t m_open = 0;
    std::size_t m_waitingCount = 0;
    std::uint64_t m_nextSince = 0;
    std::map<AddressGroup, GroupShare> m_groups;
    std::array<std::set<Rank<GroupShare>>, kWaits> m_groupRanks;
};

}
