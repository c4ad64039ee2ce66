#pragma once

#include "Net/TransferObserver.h"
#include "Net/URLRequest.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

// The one network thread of the process: libcurl's multi interface, started on
// first use and stopped at exit. Transfers are handed to it from any thread;
// it reports each one's events to its observer on the network thread, and
// drops the observer once the transfer has ended or was cancelled (a cancelled
// transfer reports nothing more).
//
// The thread sleeps in libcurl's poll while nothing moves. Handing it a
// transfer or a cancel wakes it at once (curl_multi_wakeup), so a request
// starts without waiting for the poll's longest wait; that wait is only a
// safety net. A test may make an engine of its own with a longer one, to see
// that nothing waits for it.
//
// Each transfer moves as TransferPolicy says (redirects the way the platform
// follows them, POST becoming GET after 301, 302 and 303; TLS peers
// verified), with its time-out bounding the connecting only and every HTTP
// status handed on as a response. It sends no "Expect: 100-continue" and no
// content type of its own, treats only final (non-1xx) status lines as
// responses, fails when nothing moved for `idleSeconds` (the request's
// default interval when that is not positive), and fails when a response
// body grows beyond `maxResponseBytes`.
namespace kit {

class TransferEngine {
public:
    using TransferId = std::uint64_t;

    struct Limits {
        double idleSeconds;
        std::size_t maxResponseBytes;
    };

    static constexpr std::chrono::milliseconds kLongestPoll{1000};

    static TransferEngine& shared();

    explicit TransferEngine(std::chrono::milliseconds longestPoll);

    TransferId start(const URLRequest& request, Limits limits, std::shared_ptr<TransferObserver> observer);
    void cancel(TransferId id);

    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}
