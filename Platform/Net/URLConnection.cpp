/*
 * Runs one request through the shared TransferEngine and replays its events on a run loop. start()
 * counts the connection under way, opens a Progress::Work and hands the engine a Relay that holds
 * the connection strongly. The Relay batches each network pass, and post() queues a batch as one
 * block on the loop in the mode chosen at start. The deliver methods run there and ignore
 * everything once ended_ is set. The first finish, failure or cancel releases the delegate and the
 * under-way count.
 */
#include "Net/URLConnection.h"

#include "Net/TransferEngine.h"
#include "Net/URL.h"

#include <mutex>

namespace kit {

namespace {

std::mutex idleOverrideMutex;
// Read by start() and written by the test setter, each under idleOverrideMutex.
std::optional<double> idleOverrideSeconds;
// Counts connections between start() and leaveUnderWay(). It is atomic so that connectionsUnderWay
// can read it from any thread.
std::atomic<std::size_t> underWayCount{0};

double realIdleInterval(double requested)
{
    std::lock_guard lock(idleOverrideMutex);
    // With an override of 0.2, every connection started afterwards idles out after 0.2 s, whatever
    // timeoutInterval its request carries.
    return idleOverrideSeconds.value_or(requested);
}

}

// Hands the network thread's events to the connection's run loop. It gathers
// the events of one pass of the network thread and queues them as one block
// when the engine flushes, so that a reply read at once (head, body and end)
// reaches the delegate in one turn of the loop, not one turn each. The engine
// holds the relay while the transfer runs, and the relay holds the connection.
// Network thread only.
class URLConnection::Relay : public TransferObserver {
public:
    explicit Relay(std::shared_ptr<URLConnection> connection)
        : connection_(std::move(connection))
    {
    }

    void transferReceivedResponse(HTTPURLResponse response) override
    {
        gathered_.push_back([response = std::move(response)](URLConnection& c) { c.deliverResponse(response); });
    }

    void transferReceivedData(Bytes data) override
    {
        gathered_.push_back([data = std::move(data)](URLConnection& c) { c.deliverData(data); });
    }

    void transferFinished() override
    {
        gathered_.push_back([](URLConnection& c) { c.deliverFinish(); });
        ended_ = true;
    }

    void transferFailed(Error error) override
    {
        gathered_.push_back([error = std::move(error)](URLConnection& c) { c.deliverFailure(error); });
        ended_ = true;
    }

    void flush() override
    {
        // A pass with no events posts no empty block.
        if (gathered_.empty())
            return;
        Progress::note();
        connection_->post(std::move(gathered_));
        // A moved-from vector is valid but unspecified, so clear() makes it empty again for the
        // next pass.
        gathered_.clear();
        // Completion is marked only after the final event is posted, so hasCompletedTransfer never
        // turns true before that event is queued.
        if (ended_)
            markCompleted();
    }

private:
    // After the last event is queued; the wake lets a loop that waits for
    // other modes' work see the change.
    void markCompleted()
    {
        connection_->completedTransfer_ = true;
        connection_->loop_->wakeUp();
    }

    std::shared_ptr<URLConnection> connection_;
    std::vector<URLConnection::Event> gathered_;
    bool ended_ = false;
};

std::shared_ptr<URLConnection> URLConnection::create(URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate)
{
    auto url = URL::parse(request.url());
    if (!url || !url->isHTTP())
        return nullptr;
    // The constructor is public for make_shared, but it needs the private Key, so only create can
    // build a connection.
    return std::make_shared<URLConnection>(Key{}, std::move(request), std::move(delegate));
}

URLConnection::URLConnection(Key, URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate)
    : request_(std::move(request))
    , delegate_(std::move(delegate))
{
}

URLConnection::~URLConnection()
{
    leaveUnderWay();
}

std::size_t URLConnection::connectionsUnderWay()
{
    return underWayCount.load();
}

void URLConnection::leaveUnderWay()
{
    // cancel, deliverFinish, deliverFailure and the destructor all call this. Only the first call
    // after start() lowers the count.
    if (!countedUnderWay_)
        return;
    countedUnderWay_ = false;
    --underWayCount;
    work_.reset();
}

void URLConnection::setIdleIntervalOverrideForTesting(std::optional<double> seconds)
{
    std::lock_guard lock(idleOverrideMutex);
    idleOverrideSeconds = seconds;
}

void URLConnection::scheduleInRunLoop(RunLoop& loop, Mode mode)
{
    loop_ = &loop;
    modes_.insert(mode);
}

Mode URLConnection::servedMode() const
{
    // Scheduling in both Default and Tracking counts as Common. Otherwise the first mode in
    // std::set order is used, or Default when the connection was never scheduled.
    const bool common = modes_.contains(Mode::Common)
        || (modes_.contains(Mode::Default) && modes_.contains(Mode::Tracking));
    if (common)
        return Mode::Common;
    return modes_.empty() ? Mode::Default : *modes_.begin();
}

void URLConnection::start()
{
    // A second start, or a start after cancel, does nothing.
    if (started_ || ended_)
        return;
    started_ = true;
    countedUnderWay_ = true;
    ++underWayCount;
    work_ = std::make_unique<Progress::Work>(request_.httpMethod() + " " + request_.url());
    if (!loop_)
        loop_ = &RunLoop::main();
    // The delivery mode is fixed here; scheduling in more modes afterwards does not change it.
    deliveryMode_ = servedMode();
    const TransferEngine::Limits limits{realIdleInterval(request_.timeoutInterval()), request_.maxResponseBytes()};
    // The Relay's strong reference keeps the connection alive while the engine holds it. The id is
    // kept so that cancel can reach the transfer.
    transferId_ = TransferEngine::shared().start(request_, limits, std::make_shared<Relay>(shared_from_this()));
}

void URLConnection::cancel()
{
    if (ended_)
        return;
    ended_ = true;
    // Batches already queued then find ended_ set and no delegate, and they are dropped.
    delegate_.reset();
    leaveUnderWay();
    // A connection cancelled before start has no transfer id, so it is only marked ended.
    if (transferId_)
        TransferEngine::shared().cancel(*transferId_);
}

void URLConnection::post(std::vector<Event> events)
{
    loop_->perform(
        [self = shared_from_this(), events = std::move(events)] {
            for (const auto& event : events)
                event(*self);
        },
        0, deliveryMode_);
}

void URLConnection::deliverResponse(const HTTPURLResponse& response)
{
    // The local copy keeps the delegate alive through the callback, even if the callback cancels
    // the connection and resets delegate_.
    if (auto delegate = ended_ ? nullptr : delegate_)
        delegate->connectionDidReceiveResponse(*this, response);
}

void URLConnection::deliverData(const Bytes& data)
{
    if (auto delegate = ended_ ? nullptr : delegate_)
        delegate->connectionDidReceiveData(*this, data);
}

void URLConnection::deliverFinish()
{
    if (ended_)
        return;
    // This is set before the delegate is called, so a cancel made from inside the callback returns
    // early.
    ended_ = true;
    if (auto delegate = std::move(delegate_))
        delegate->connectionDidFinishLoading(*this);
    leaveUnderWay();
}

void URLConnection::deliverFailure(const Error& error)
{
    if (ended_)
        return;
    ended_ = true;
    if (auto delegate = std::move(delegate_))
        delegate->connectionDidFailWithError(*this, error);
    leaveUnderWay();
}

}
