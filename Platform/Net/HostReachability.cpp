/*
 * Implements the host watch. create() builds a Shared block holding a wake pipe and a netlink
 * route socket, then starts a detached worker that runs evaluate() in a loop, stores the result
 * and posts a report to the main run loop when the flags change. The watch and the worker each
 * hold a shared pointer to that block. Its mutex guards the stopped flag, the latest flags, the
 * handler and a generation counter. Every change of handler raises the generation, so reports
 * queued for an earlier handler are dropped on the main loop.
 */
#include "Net/HostReachability.h"

#include "Foundation/RunLoop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <mutex>
#include <thread>

namespace kit {

namespace {

// Longest wait between look-ups when neither a netlink message nor a wake arrives: 60,000 ms, one
// minute.
constexpr int kRecheckMilliseconds = 60 * 1000;
// Link changes come in bursts; the worker waits for the burst to settle.
constexpr int kSettleMilliseconds = 200;
// Passed with AI_NUMERICSERV so getaddrinfo never resolves a service name; the route test only
// connects a datagram socket, which sends nothing to this port.
constexpr const char* kProbePort = "9";

// Owns one descriptor and closes it on reset or destruction; a negative value means none, so an
// empty wrapper closes nothing.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes the held descriptor before taking the new one, so reset(fd) replaces it and reset()
    // only closes it.
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool isLoopback(const sockaddr* address)
{
    if (address->sa_family == AF_INET) {
        auto* in = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) != 0;
    }
    return false;
}

// Connecting a datagram socket makes the kernel choose a route without sending anything, so
// success means a route exists; the descriptor is closed on return either way.
bool routeExists(const addrinfo& candidate)
{
    FileDescriptor probe(socket(candidate.ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    return probe.get() >= 0 && connect(probe.get(), candidate.ai_addr, candidate.ai_addrlen) == 0;
}

// Opens a nonblocking netlink route socket subscribed to link, address and route changes for both
// IP families; -1 when it cannot be opened or bound, and the worker then relies on the timed
// recheck alone.
int openRouteMonitor()
{
    int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0)
        return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads and discards queued messages until recv returns nothing more or fails; being nonblocking,
// it returns at once when the queue is empty. Only the arrival matters, not the content.
void drain(int fd)
{
    std::array<char, 8192> buffer;
    while (recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT) > 0) {
    }
}

}

// What the watch and its worker share. The worker keeps it alive until it
// leaves, so the watch can go away while a look-up is still running.
struct HostReachability::Shared : std::enable_shared_from_this<HostReachability::Shared> {
    // Set before the worker starts and not changed after, so the worker reads it without the lock.
    std::string target;
    // Read end of the wake pipe; the destructor's byte makes it readable and ends the worker's
    // poll.
    FileDescriptor wakeRead;
    FileDescriptor wakeWrite;
    // Holds -1 when no netlink socket could be opened.
    FileDescriptor routeMonitor;

    // Guards stopped, flags, handler and handlerGeneration between the worker, the main loop and
    // the watch's callers.
    mutable std::mutex mutex;
    bool stopped = false;
    std::optional<ReachabilityFlags> flags;
    ChangeHandler handler;
    // Raised by every start, stop and destruction; a queued report carries the value it was made
    // under and is dropped when that no longer matches.
    std::uint64_t handlerGeneration = 0;

    void run();
    void update(ReachabilityFlags newFlags);
    void report(ReachabilityFlags reported, std::uint64_t generation);
    // Waits for a change worth a new look; false when the watch is stopping.
    bool waitForChange();
};

// The look-up runs without the lock, so a slow resolver never blocks flags() or the destructor;
// stopped is checked after it, so a result that arrives after destruction is not published.
void HostReachability::Shared::run()
{
    for (;;) {
        const ReachabilityFlags current = HostReachability::evaluate(target);
        {
            std::lock_guard lock(mutex);
            if (stopped)
                return;
        }
        update(current);
        if (!waitForChange())
            return;
    }
}

// Stores and reports only on a change, so a recheck with the same flags sends nothing; the first
// result always differs from the empty optional and is reported.
void HostReachability::Shared::update(ReachabilityFlags newFlags)
{
    std::lock_guard lock(mutex);
    if (flags == newFlags)
        return;
    flags = newFlags;
    if (handler)
        report(newFlags, handlerGeneration);
}

// Called with the mutex held. The report is dropped when the watch is gone or
// its notifier was stopped or restarted before the main loop got to it.
void HostReachability::Shared::report(ReachabilityFlags reported, std::uint64_t generation)
{
    // The task holds only a weak pointer, so it does not keep the block alive. The handler is
    // copied under the lock and called outside it, so a handler that calls startNotifier or
    // stopNotifier does not deadlock on the mutex.
    RunLoop::main().perform(
        [weak = weak_from_this(), reported, generation] {
            auto self = weak.lock();
            if (!self)
                return;
            ChangeHandler current;
            {
                std::lock_guard lock(self->mutex);
                if (self->stopped || self->handlerGeneration != generation)
                    return;
                current = self->handler;
            }
            if (current)
                current(reported);
        },
        0, Mode::Default);
}

bool HostReachability::Shared::waitForChange()
{
    // Slot 0 is the wake pipe and slot 1 the netlink socket; with no netlink socket, only slot 0
    // is passed to poll.
    std::array<pollfd, 2> watched{{{wakeRead.get(), POLLIN, 0}, {routeMonitor.get(), POLLIN, 0}}};
    const nfds_t count = routeMonitor.get() >= 0 ? 2 : 1;
    const int ready = poll(watched.data(), count, kRecheckMilliseconds);
    // A wake byte means the destructor ran, so the worker leaves without another look-up.
    if (ready > 0 && (watched[0].revents & POLLIN))
        return false;
    // After a netlink message, draining continues until 200 ms pass with nothing new, so a burst
    // causes one look-up rather than one per message; an error or hang-up on the socket ends the
    // loop early.
    if (ready > 0 && count == 2 && (watched[1].revents & POLLIN)) {
        do {
            drain(routeMonitor.get());
        } while (poll(&watched[1], 1, kSettleMilliseconds) > 0 && !(watched[1].revents & (POLLERR | POLLHUP)));
    }
    // Both a poll time-out and a settled netlink burst lead here; a stop that came in meanwhile is
    // still seen.
    std::lock_guard lock(mutex);
    return !stopped;
}

// Resolves the target to datagram addresses of any family and stops at the first address with a
// route: reachable, plus the local bit when that address is loopback. A failed look-up, or no
// routed address, gives 0.
ReachabilityFlags HostReachability::evaluate(const std::string& target)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(target.c_str(), kProbePort, &hints, &found) != 0 || !found)
        return 0;
    ReachabilityFlags result = 0;
    for (addrinfo* candidate = found; candidate; candidate = candidate->ai_next) {
        if (routeExists(*candidate)) {
            result = kReachabilityFlagReachable;
            if (isLoopback(candidate->ai_addr))
                result |= kReachabilityFlagIsLocalAddress;
            break;
        }
    }
    freeaddrinfo(found);
    return result;
}

// Returns null when the wake pipe cannot be made; a missing netlink socket is not treated as an
// error.
std::shared_ptr<HostReachability> HostReachability::create(std::string target)
{
    auto shared = std::make_shared<Shared>();
    shared->target = std::move(target);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    shared->wakeRead.reset(pipeEnds[0]);
    shared->wakeWrite.reset(pipeEnds[1]);
    shared->routeMonitor.reset(openRouteMonitor());
    // Touch the main loop before the worker exists, so that it outlives the
    // worker's last report at exit.
    RunLoop::main();
    // The thread's own copy of the shared pointer keeps the block alive until run() returns, even
    // after the watch is destroyed.
    std::thread([shared] { shared->run(); }).detach();
    return std::make_shared<HostReachability>(std::move(shared));
}

HostReachability::HostReachability(std::shared_ptr<Shared> shared)
    : shared_(std::move(shared))
{
}

// Stops reports under the lock first, then wakes the worker. A worker inside getaddrinfo notices
// stopped once the call returns; the pipe is nonblocking, so the write never waits.
HostReachability::~HostReachability()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopped = true;
        shared_->handler = nullptr;
        ++shared_->handlerGeneration;
    }
    const char wake = 1;
    [[maybe_unused]] auto written = write(shared_->wakeWrite.get(), &wake, 1);
}

std::optional<ReachabilityFlags> HostReachability::flags() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->flags;
}

// update() reports only changes, so flags already known are sent to the new handler at once
// through the main loop; the raised generation drops any report still queued for the old handler.
bool HostReachability::startNotifier(ChangeHandler handler)
{
    std::lock_guard lock(shared_->mutex);
    shared_->handler = std::move(handler);
    ++shared_->handlerGeneration;
    if (shared_->flags)
        shared_->report(*shared_->flags, shared_->handlerGeneration);
    return true;
}

// Raising the generation also drops reports already queued on the main loop but not yet run.
void HostReachability::stopNotifier()
{
    std::lock_guard lock(shared_->mutex);
    shared_->handler = nullptr;
    ++shared_->handlerGeneration;
}

}
