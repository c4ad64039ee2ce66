#pragma once

// The open connections of a server, in all and by client address. A new
// connection is admitted while its address holds fewer than its share. At
// the cap, room is made for it by closing the connection that has waited on
// its client longest (idle between requests, or still sending one), whatever
// its address and however few that address holds: so neither a few
// addresses holding their shares nor thousands holding one connection each
// keep a new address out, and a connection serving a request is never the
// one closed. An admission is held by its connection and given back when it
// is destroyed; the connection says when it waits on its client, and is
// told through its eviction callback when it has been chosen to make room
// (its place is given to the newcomer at once). Thread-safe.

#include <boost/asio/ip/address.hpp>

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>

namespace service {

class ConnectionShares : public std::enable_shared_from_this<ConnectionShares> {
public:
    class Admission {
    public:
        Admission(std::shared_ptr<ConnectionShares> shares, boost::asio::ip::address address);
        ~Admission();
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;

        // Called at most once, from any thread, when the connection is to
        // close to make room; set before the first awaitsClient().
        void whenEvicted(std::function<void()> evict) { m_evict = std::move(evict); }
        // The connection waits on its client and may be chosen to make room.
        void awaitsClient();
        // The connection serves a request and is not chosen.
        void serves();

    private:
        friend class ConnectionShares;

        std::shared_ptr<ConnectionShares> m_shares;
        boost::asio::ip::address m_address;
        std::function<void()> m_evict;
        // Guarded by the shares' mutex.
        bool m_waiting = false;
        bool m_evicted = false;
        std::list<Admission*>::iterator m_waitingPlace;
    };

    ConnectionShares(std::size_t cap, std::size_t sharePerAddress);

    // Nothing when the address's share is reached, or the cap with every
    // connection serving a request.
    std::unique_ptr<Admission> admit(const boost::asio::ip::address& address);
    // How many connections wait on their clients now.
    std::size_t waitingCount();

private:
    void evict(Admission& admission);
    void awaitsClient(Admission& admission);
    void serves(Admission& admission);
    void release(Admission& admission);
    void forget(Admission& admission);

    const std::size_t m_cap;
    const std::size_t m_sharePerAddress;
    std::mutex m_mutex;
    std::size_t m_open = 0;
    std::map<boost::asio::ip::address, std::size_t> m_openByAddress;
    // The connections waiting on their clients, longest waiting first.
    std::list<Admission*> m_waiting;
};

}
