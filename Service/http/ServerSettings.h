#pragma once

// The bounds of the HTTP front that an operator may set: the size limits of
// requests, the deadlines and the body's minimum rate, the open connections
// and the body budget with their shares, and the threads. The
// service's configuration carries them with its own settings (see
// ServiceConfig).

#include "http/RequestParser.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>

namespace service {

struct ServerSettings {
    static constexpr std::size_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;
    static constexpr std::chrono::seconds kDefaultRequestDeadline { 10 };
    static constexpr std::chrono::seconds kDefaultIdleDeadline { 30 };
    static constexpr std::size_t kDefaultMinBodyBytesPerSecond = 4 * 1024;
    static constexpr std::chrono::seconds kDefaultBodyRateWindow { 5 };
    static constexpr std::size_t kDefaultMaxConnections = 4096;
    static constexpr std::size_t kDefaultConnectionsPerGroup = 512;
    static constexpr std::size_t kDefaultConnectionsPerAddress = 128;
    static constexpr std::size_t kDefaultBodyBudgetBytes = 256 * 1024 * 1024;
    static constexpr std::size_t kDefaultBodyBytesPerGroup = 64 * 1024 * 1024;
    static constexpr std::size_t kDefaultBodyBytesPerAddress = 32 * 1024 * 1024;
    static constexpr std::size_t kDefaultWorkerThreads = 8;
    static constexpr std::size_t kFewestDefaultPictureThreads = 2;
    // A phone uploads one thing at a time: a place for its retry beside the
    // one running is room enough for one user.
    static constexpr std::size_t kDefaultPicturesWaitingPerUser = 2;
    // Room for a few users of one household, office or carrier's block.
    static constexpr std::size_t kDefaultPicturesWaitingPerGroup = 16;
    static constexpr std::chrono::seconds kDefaultPictureWait { 10 };

    // Half the machine's cores, so that pictures never take every core from
    // the other requests, and at least kFewestDefaultPictureThreads.
    static std::size_t defaultPictureThreads()
    {
        return std::max<std::size_t>(kFewestDefaultPictureThreads, std::thread::hardware_concurrency() / 2);
    }

    // Bodies above this are refused with HTTP 413: at once when the
    // Content-Length announces more, as soon as a chunked body grows past it.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    // From its first byte, a request's headers must all arrive within this
    // time, however slowly the bytes trickle in.
    std::chrono::milliseconds requestDeadline = kDefaultRequestDeadline;
    // Then its body must keep arriving: at least this many bytes a second,
    // counted over each window of this length, or it is ended with HTTP
    // 408. A body that keeps the rate is never cut, however long it takes.
    std::size_t minBodyBytesPerSecond = kDefaultMinBodyBytesPerSecond;
    std::chrono::milliseconds bodyRateWindow = kDefaultBodyRateWindow;
    // How long a connection may wait for its next request before it is closed.
    std::chrono::milliseconds idleDeadline = kDefaultIdleDeadline;
    // At this many connections, a new one takes the place of one waiting
    // on its client in the group holding the most (see ConnectionShares).
    std::size_t maxConnections = kDefaultMaxConnections;
    // One address group's share of them (an IPv4 /24, an IPv6 /64: a
    // household's or a carrier pool's addresses), and one client address's
    // share inside its group, generous for one phone; beyond either, new
    // connections are closed at once as well.
    std::size_t connectionsPerGroup = kDefaultConnectionsPerGroup;
    std::size_t connectionsPerAddress = kDefaultConnectionsPerAddress;
    // What the request bodies in flight may hold between them as their
    // bytes arrive, one address group's share of it and one client
    // address's share inside its group (see BodyBudget); a request beyond
    // any is refused with HTTP 503.
    std::size_t bodyBudgetBytes = kDefaultBodyBudgetBytes;
    std::size_t bodyBytesPerGroup = kDefaultBodyBytesPerGroup;
    std::size_t bodyBytesPerAddress = kDefaultBodyBytesPerAddress;
    // The threads that run the handlers; reading and writing run elsewhere.
    std::size_t workerThreads = kDefaultWorkerThreads;
    // The threads that run uploads (multipart requests), apart from the
    // others, shared fairly between the uploads' address groups and, within
    // a group, their senders (see FairPool).
    std::size_t pictureThreads = defaultPictureThreads();
    // The uploads that may wait for a picture thread, of one sender (the
    // session's user, else the client address) and of one address group,
    // and how long each may wait; an upload beyond either bound, or that
    // waited that long, is refused with 503.
    std::size_t picturesWaitingPerUser = kDefaultPicturesWaitingPerUser;
    std::size_t picturesWaitingPerGroup = kDefaultPicturesWaitingPerGroup;
    std::chrono::milliseconds pictureWait = kDefaultPictureWait;
    ParseLimits parseLimits;
};

}
