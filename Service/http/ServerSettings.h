#pragma once

// The bounds of the HTTP front that an operator may set: the size limits of
// requests, the deadlines, the open connections and the threads. The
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
    static constexpr std::size_t kDefaultMaxConnections = 4096;
    static constexpr std::size_t kDefaultConnectionsPerAddress = 128;
    static constexpr std::size_t kDefaultBodyBudgetBytes = 256 * 1024 * 1024;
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
    // From its first byte, a request's headers and body must all arrive
    // within this time, however slowly the bytes trickle in.
    std::chrono::milliseconds requestDeadline = kDefaultRequestDeadline;
    // How long a connection may wait for its next request before it is closed.
    std::chrono::milliseconds idleDeadline = kDefaultIdleDeadline;
    // At this many connections, a new one takes the place of the one
    // waiting longest on its client (see ConnectionShares).
    std::size_t maxConnections = kDefaultMaxConnections;
    // One client address's share of them, generous for one phone; beyond
    // it, its new connections are closed at once as well.
    std::size_t connectionsPerAddress = kDefaultConnectionsPerAddress;
    // What the request bodies in flight may hold between them as their
    // bytes arrive, and one client address's share of it (see BodyBudget);
    // a request beyond either is refused with HTTP 503.
    std::size_t bodyBudgetBytes = kDefaultBodyBudgetBytes;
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
