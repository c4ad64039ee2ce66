#pragma once

// The memory that request bodies in flight may take between them, shared by
// every connection of a server: first among address groups (see
// AddressGroup), each at most its group's share, then among the addresses
// of a group, each at most its address's share. A body takes room as its
// bytes arrive (the memory it holds for them, at most twice what arrived
// and never more than it announced: see ArrivedBody), never for what its
// header announces: a client that announces 16 MiB and stalls holds
// nothing, so stalled or announced bodies cannot keep out another's
// request. A body that would grow past its address's or its group's share
// is refused, and its request with it; one announced beyond either (or
// beyond the room large bodies may fill) is refused before a byte of it is
// read. Bodies over kSmallBodyBytes may fill the budget only up to all but
// its eighth, which is kept for the small bodies of ordinary requests, so
// that large bodies never keep those out.
//
// When a body finds the budget full, room is made for it from the group
// holding the most, as long as that group holds more than the newcomer's
// group would with it: the largest body still arriving there is refused
// (its claim is told through its callback, and its room counts as free at
// once). So however many groups fill the budget, each newcomer group gets
// an even share of it; a body that has arrived whole is never refused to
// make room. A body gives its room back once its request has been answered
// or refused; when the bodies in flight fall back after a burst, the memory
// the allocator keeps from it is returned to the system. Thread-safe.

#include "base/AddressGroup.h"

#include <boost/asio/ip/address.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace service {

class BodyBudget : public std::enable_shared_from_this<BodyBudget> {
public:
    // The largest body that may use the budget's room kept for small ones.
    static constexpr std::size_t kSmallBodyBytes = 16 * 1024;
    // The budget's part kept for small bodies: one in this many bytes.
    static constexpr std::size_t kSmallBodiesShare = 8;

    struct Shares {
        std::size_t budgetBytes = 0;
        std::size_t bytesPerGroup = 0;
        std::size_t bytesPerAddress = 0;
    };

    // One body's room in the budget, as large as the memory it holds for
    // what has arrived of it; given back when destroyed.
    class Claim {
    public:
        Claim(std::shared_ptr<BodyBudget> budget, AddressGroup group, boost::asio::ip::address address);
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

        // Called at most once, from any thread, when the body is to be
        // refused to make room for another group's; set before growTo().
        void whenPreempted(std::function<void()> preempt) { m_preempt = std::move(preempt); }
        // Takes room for the body grown to `bytes` in all; false (keeping
        // the room it had) when that passes a share or finds no room, or
        // once the body has been refused to make room.
        bool growTo(std::size_t bytes);
        // The body has arrived whole: its room is kept until the claim is
        // destroyed, and never taken to make room. False when it was
        // taken before.
        bool complete();

    private:
        friend class BodyBudget;

        std::shared_ptr<BodyBudget> m_budget;
        AddressGroup m_group;
        boost::asio::ip::address m_address;
        std::function<void()> m_preempt;
        // Guarded by the budget's mutex.
        std::size_t m_bytes = 0;
        bool m_complete = false;
        bool m_preempted = false;
    };

    explicit BodyBudget(const Shares& shares);

    // Room for a body from `address` that announces `announced` bytes
    // (nothing for a chunked one); nothing when no body so announced could
    // ever fit.
    std::unique_ptr<Claim> claim(const boost::asio::ip::address& address, std::optional<std::size_t> announced);
    std::size_t takenBytes() const;

private:
    struct GroupTake {
        std::size_t bytes = 0;
        std::map<boost::asio::ip::address, std::size_t> bytesByAddress;
        // The bodies of the group still arriving that hold room.
        std::set<Claim*> arriving;
    };

    std::size_t roomFor(std::size_t bodyBytes) const;
    bool grow(Claim& claim, std::size_t toBytes);
    bool complete(Claim& claim);
    void release(Claim& claim);
    // The body to refuse so that `group` may take `added` bytes more, or
    // nothing when no group holds more than it then would. The caller holds
    // the mutex.
    Claim* preemptedFor(const GroupTake& group, std::size_t added);
    void preempt(Claim& claim);
    // Takes `bytes` of the claim's room back into the budget; the caller
    // holds the mutex.
    void giveBack(Claim& claim, std::size_t bytes);

    const Shares m_shares;
    mutable std::mutex m_mutex;
    std::size_t m_taken = 0;
    std::map<AddressGroup, GroupTake> m_groups;
    // The most taken at once since memory was last returned.
    std::size_t m_peak = 0;
};

}
