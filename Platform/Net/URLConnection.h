#pragma once

#include "Foundation/Progress.h"
#include "Foundation/RunLoop.h"
#include "Net/URLConnectionDelegate.h"
#include "Net/URLRequest.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// Loads one URLRequest on the network thread and reports to its delegate on a
// run loop, in the modes the connection was scheduled in: a connection
// scheduled in Mode::Default waits while the loop is tracking a drag, one
// scheduled in Mode::Common is served in both modes. A connection started
// without being scheduled is served on the main loop in Mode::Default.
//
// Ownership: a running connection keeps itself alive until its last event has
// reached the delegate, and holds its delegate strongly until the load has
// ended (finished, failed or cancelled); then it lets the delegate go. Nobody
// has to hold a connection to keep it going.
//
// A connection under way is work under way of the process (Progress), from
// start() until its last event has reached the delegate or it is cancelled;
// its events arriving from the network count as movements.
//
// The request's time-out interval is an idle interval. Responses larger than
// the request's maxResponseBytes() fail with URLError::DataLengthExceedsMaximum
// once they pass it. The events
// are documented with TransferEngine and URLConnectionDelegate.
namespace kit {

class URLConnection : public std::enable_shared_from_this<URLConnection> {
public:
    // Makes a connection without starting it; nothing when the request's URL
    // is not an http or https URL.
    static std::shared_ptr<URLConnection> create(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate);

    void scheduleInRunLoop(RunLoop& loop, Mode mode);
    void start();
    // Stops the load; the delegate hears nothing more. Main thread only.
    void cancel();

    const URLRequest& originalRequest() const { return request_; }

    // True once the network thread has handed over the load's last event; the
    // delegate may not have seen it yet (the loop may be in another mode).
    bool hasCompletedTransfer() const { return completedTransfer_; }

    // How many connections of the process have started and not yet handed
    // their last event to their delegate (nor been cancelled or dropped).
    // A test waits for it to come to 0 to know that every request it caused
    // has had its reply or failure delivered. Safe from any thread.
    static std::size_t connectionsUnderWay();

    // Replaces every connection's real idle interval, so a test can see an
    // idle time-out without waiting for it; nothing restores the requests'.
    static void setIdleIntervalOverrideForTesting(std::optional<double> seconds);

    ~URLConnection();

private:
    class Relay;
    struct Key {};
    using Event = std::function<void(URLConnection&)>;

public:
    URLConnection(Key, URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate);

private:

    Mode servedMode() const;
    // Delivers the events in order, in one turn of the connection's loop.
    void post(std::vector<Event> events);
    void deliverResponse(const HTTPURLResponse& response);
    void deliverData(const Bytes& data);
    void deliverFinish();
    void deliverFailure(const Error& error);
    // The connection no longer counts as under way.
    void leaveUnderWay();

    URLRequest request_;
    std::shared_ptr<URLConnectionDelegate> delegate_;
    RunLoop* loop_ = nullptr;
    std::set<Mode> modes_;
    Mode deliveryMode_ = Mode::Default;
    bool started_ = false;
    bool ended_ = false;
    bool countedUnderWay_ = false;
    std::unique_ptr<Progress::Work> work_;
    std::optional<std::uint64_t> transferId_;
    std::atomic<bool> completedTransfer_{false};
};

}
