#pragma once

// The memory that request bodies in flight may take between them, shared by
// every connection of a server. Every request with a body reserves its
// announced length (a chunked one, whose length is not announced, the
// largest body allowed) before a byte of it is read, and gives it back once
// its request has been answered or refused; a reservation that would pass
// the budget is refused, and the request with it. Bodies over
// kSmallBodyBytes may fill the budget only up to all but its eighth, which
// is kept for the small bodies of ordinary requests, so that large bodies
// never keep those out. When the bodies in flight fall back after a burst,
// the memory the allocator keeps from it is returned to the system.
// Thread-safe.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

namespace service {

class BodyBudget : public std::enable_shared_from_this<BodyBudget> {
public:
    // The largest body that may use the budget's room kept for small ones.
    static constexpr std::size_t kSmallBodyBytes = 16 * 1024;
    // The budget's part kept for small bodies: one in this many bytes.
    static constexpr std::size_t kSmallBodiesShare = 8;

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
    // request without a body.
    std::optional<std::shared_ptr<Reservation>> reserve(std::size_t bytes);
    std::size_t reservedBytes() const { return m_reserved.load(); }

private:
    std::size_t roomFor(std::size_t bytes) const;
    void release(std::size_t bytes);

    const std::size_t m_budget;
    std::atomic<std::size_t> m_reserved { 0 };
    // The most reserved at once since memory was last returned.
    std::atomic<std::size_t> m_peak { 0 };
};

}
