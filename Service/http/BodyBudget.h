#pragma once

// The memory that request bodies in flight may take between them, shared by
// every connection of a server. A request whose body announces more than
// kUnreservedBytes reserves its announced length (a chunked one, whose length
// is not announced, the largest body allowed) before a byte of it is read,
// and gives it back once its request has been answered or refused; a
// reservation that would pass the budget is refused, and the request with
// it. Small bodies take no reservation, so that a few large ones never keep
// the ordinary requests out. When the last reservation of a burst of large
// bodies is given back, the freed memory is returned to the system.
// Thread-safe.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

namespace service {

class BodyBudget : public std::enable_shared_from_this<BodyBudget> {
public:
    // The size of the request dictionary of a plain body.
    static constexpr std::size_t kUnreservedBytes = 256 * 1024;

    // Holds its bytes of the budget until destroyed.
    class Reservation {
    public:
        Reservation(std::shared_ptr<BodyBudget> budget, std::size_t bytes);
        ~Reservation();
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;

    private:
        std::shared_ptr<BodyBudget> m_budget;
        std::size_t m_bytes;
    };

    explicit BodyBudget(std::size_t bytes);

    // Nothing when the bytes do not fit; a reservation of nothing for a
    // small body.
    std::optional<std::shared_ptr<Reservation>> reserve(std::size_t bytes);
    std::size_t reservedBytes() const { return m_reserved.load(); }

private:
    void release(std::size_t bytes);

    const std::size_t m_budget;
    std::atomic<std::size_t> m_reserved { 0 };
};

}
