#pragma once

// The open connections of a server, in all and by client address: a new
// connection is admitted while the server has fewer than its cap open and
// its address fewer than its share, so that one client (one address) can
// never take every connection. An admission is held by the connection and
// given back when it is destroyed. Thread-safe.

#include <boost/asio/ip/address.hpp>

#include <cstddef>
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

    private:
        std::shared_ptr<ConnectionShares> m_shares;
        boost::asio::ip::address m_address;
    };

    ConnectionShares(std::size_t cap, std::size_t sharePerAddress);

    // Nothing when the cap or the address's share is reached.
    std::unique_ptr<Admission> admit(const boost::asio::ip::address& address);

private:
    void release(const boost::asio::ip::address& address);

    const std::size_t m_cap;
    const std::size_t m_sharePerAddress;
    std::mutex m_mutex;
    std::size_t m_open = 0;
    std::map<boost::asio::ip::address, std::size_t> m_openByAddress;
};

}
