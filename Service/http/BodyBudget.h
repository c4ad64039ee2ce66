#pragma once

// The memory that request bodies in flight may take between them, shared by
// every connection of a server, and each client address's share of it. A
// body takes room as its bytes arrive (the memory it holds for them, at most
// a quarter more: see ArrivedBody), never for what its header announces: a
// client that announces 16 MiB and stalls holds nothing, so stalled or
// announced bodies of one address cannot keep out another address's
// request. A body that would grow past its address's share, or past the
// budget, is refused, and its request with it; one announced beyond its
// address's share (or beyond the room large bodies may fill) is refused
// before a byte of it is read. Bodies over kSmallBodyBytes may fill the
// budget only up to all but its eighth, which is kept for the small bodies
// of ordinary requests, so that large bodies never keep those out. A body
// gives its room back once its request has been answered or refused; when
// the bodies in flight fall back after a burst, the memory the allocator
// keeps from it is returned to the system. Thread-safe.

#include <boost/asio/ip/address.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace service {

class BodyBudget : public std::enable_shared_from_this<BodyBudget> {
public:
    // The largest body that may use the budget's room kept for small ones.
    static constexpr std::size_t kSmallBodyBytes = 16 * 1024;
    // The budget's part kept for small bodies: one in this many bytes.
    static constexpr std::size_t kSmallBodiesShare = 8;

    // One body's room in the budget, as large as what has arrived of it;
    // given back when destroyed.
    class Claim {
    public:
        Claim(std::shared_ptr<BodyBudget> budget, boost::asio::ip::address address);
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

        // Takes room for the body grown to `bytes` in all; false (keeping
        // the room it had) when that passes the address's share or the budget.
        bool growTo(std::size_t bytes);
        std::size_t bytes() const { return m_bytes; }

    private:
        std::shared_ptr<BodyBudget> m_budget;
        boost::asio::ip::address m_address;
        std::size_t m_bytes = 0;
    };

    BodyBudget(std::size_t bytes, std::size_t bytesPerAddress);

    // Room for a body from `address` that announces `announced` bytes
    // (nothing for a chunked one); nothing when no body so announced could
    // ever fit.
    std::unique_ptr<Claim> claim(const boost::asio::ip::address& address, std::optional<std::size_t> announced);
    std::size_t takenBytes() const;

private:
    std::size_t roomFor(std::size_t bodyBytes) const;
    bool grow(const boost::asio::ip::address& address, std::size_t fromBytes, std::size_t toBytes);
    void release(const boost::asio::ip::address& address, std::size_t bytes);

    const std::size_t m_budget;
    const std::size_t m_bytesPerAddress;
    mutable std::mutex m_mutex;
    std::size_t m_taken = 0;
    std::map<boost::asio::ip::address, std::size_t> m_takenByAddress;
    // The most taken at once since memory was last returned.
    std::size_t m_peak = 0;
};

}
