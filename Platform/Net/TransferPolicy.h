#pragma once

#include <curl/curl.h>

#include <cstddef>

// How every HTTP transfer of the platform behaves on the wire, applied to a
// libcurl easy handle in one place, so that the connection engine and the
// blocking URL reader cannot drift apart:
//
// - only http and https, for the first address and for every redirect;
// - redirects followed, at most kMaxRedirects, the way the platform does:
//   a POST becomes a GET (without its body) after 301, 302 and 303;
// - TLS peers and host names verified, always;
// - the headers of a proxy's CONNECT reply kept out of the response's own;
// - any content coding the library can decode accepted, and decoded;
// - no signals (transfers run on worker threads and the network thread);
// - a response body larger than its limit fails the transfer.
//
// What the two users need differently is said by the caller: which time the
// time-out bounds (the engine watches for silence itself and bounds only the
// connecting; the reader bounds the whole read) and whether an HTTP error
// status fails the transfer (the reader wants a body only on success; the
// engine hands every status to its observer).
namespace kit {

class TransferPolicy {
public:
    static constexpr long kMaxRedirects = 16;

    enum class TimeBound { Connecting, WholeTransfer };
    enum class HTTPErrorStatus { IsAResponse, FailsTheTransfer };

    struct Options {
        TimeBound timeBound;
        double timeoutSeconds;
        std::size_t maxResponseBytes;
        HTTPErrorStatus httpErrorStatus;
    };

    static void apply(CURL* easy, const Options& options);
};

}
