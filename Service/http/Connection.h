#pragma once

// One client connection of the service's HTTP front. Its steps run on a
// strand of its own, one at a time, and a complete request is handed to a
// worker thread, so a slow client holds a strand and never a worker. While
// the worker has the request nothing else is pending on the connection, so
// the worker writes as much of the reply as the socket takes at once
// (usually all of it) without waiting, and the strand goes on from there:
// the reply leaves without waiting for an I/O thread to wake.
//
// Every wait is bounded, and every byte counted (see RequestIntake, which
// takes the bytes in):
//  - between requests the connection may sit idle for the idle deadline,
//    holding no read buffer, and is then closed without a word;
//  - from the first byte of a request its headers must all arrive within
//    the request deadline, however slowly they trickle in;
//  - then its body must keep arriving at the minimum rate, counted over
//    each window; a body that keeps it is never cut, however long it takes,
//    and one that falls below it or stops is answered 408. A deadline is
//    kept at the next bytes that arrive, so a client that never stops
//    sending cannot outrun it;
//  - a body takes room in the server's BodyBudget as its bytes arrive,
//    before they are read where the body keeps them; one that finds no
//    room, that announces more than its group's or address's share, or that
//    is chosen to make room for another group's, is refused with 503.
// A request the connection refuses (late, too large, content-coded,
// malformed framing) gets a failure reply in the service's envelope with a
// fitting status, is never handled, and the connection closes after it.
// The connection lives as long as one of its operations is pending, and
// holds its admission among the server's open connections
// (ConnectionShares) as long; it tells the admission whether it waits on
// its client for a request or for a body, or serves one, so that the
// connections closed to make room for others are the idle ones first.

#include "http/BodyBudget.h"
#include "http/ConnectionShares.h"
#include "http/RequestIntake.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace service {

using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// How a request handed over to be scheduled is answered: with what the
// responder replies, or refused at once (503, ServiceBusy) because the
// server has no room to run it now, the responder never called; after a
// refusal the connection closes.
enum class Answering { ByResponder, RefusedAsBusy };

// What every connection of one server shares. The responder runs on a
// worker thread and must be safe to call from several at once.
struct ConnectionEnvironment {
    std::size_t maxBodyBytes = 0;
    std::chrono::milliseconds requestDeadline {};
    std::chrono::milliseconds idleDeadline {};
    std::size_t minBodyBytesPerSecond = 0;
    std::chrono::milliseconds bodyRateWindow {};
    // Answers a request from a client address.
    std::function<HttpResponse(const HttpRequest&, const boost::asio::ip::address&)> responder;
    // Calls `answer` once, on a thread that is not the connection's strand:
    // on a worker thread chosen for the request to run the responder, or
    // wherever the scheduler refuses it. The request lives as long as `answer`.
    std::function<void(std::shared_ptr<const HttpRequest> request, const boost::asio::ip::address& client,
        std::function<void(Answering)> answer)>
        schedule;
    std::shared_ptr<ConnectionShares> shares;
    std::shared_ptr<BodyBudget> bodyBudget;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Serves `socket` (whose executor should be a strand) until the client
    // leaves or a deadline passes.
    static void serve(boost::asio::ip::tcp::socket socket, const boost::asio::ip::address& client,
        std::shared_ptr<ConnectionEnvironment> environment, std::unique_ptr<ConnectionShares::Admission> admission);

    Connection(boost::asio::ip::tcp::socket socket, const boost::asio::ip::address& client,
        std::shared_ptr<ConnectionEnvironment> environment, std::unique_ptr<ConnectionShares::Admission> admission);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    using Refusal = RequestIntake::Refusal;
    enum class Phase { Idle, ReadingHeader, ReadingBody, Handling, Writing, Closing };

    void begin();
    void onEvicted();
    void awaitRequest();
    void onIdleDeadline(std::uint64_t requestNumber);
    void readHeader();
    void receive();
    void onReceived(boost::beast::error_code error, std::size_t count);
    void act(const RequestIntake::Outcome& outcome);
    void onHeader();
    bool claimBody();
    void readBody();
    // Takes room in the budget for the memory the body holds now.
    bool chargeBody();
    void onBodyComplete();
    void armRequestDeadline();
    void onRequestDeadline(std::uint64_t requestNumber);
    void armBodyWindow();
    void onBodyWindow(std::uint64_t requestNumber);
    // Ends the reading of a request with `refusal`, at the completion of
    // the read or write now pending.
    void interrupt(Refusal refusal);
    void handOver();
    void answer(const HttpRequest& request, Answering answering);
    void writeWhatFits(boost::beast::error_code& error);
    void afterAnswer(boost::beast::error_code error);
    void send(HttpResponse response);
    void onSent(boost::beast::error_code error, std::size_t count);
    void refuse(Refusal refusal);
    void closeGracefully();
    void drain(std::size_t discarded);

    std::shared_ptr<ConnectionEnvironment> m_environment;
    std::unique_ptr<ConnectionShares::Admission> m_admission;
    // The body's room in the budget, held until its request is answered.
    std::unique_ptr<BodyBudget::Claim> m_bodyClaim;
    boost::beast::tcp_stream m_stream;
    boost::asio::ip::address m_clientAddress;
    RequestIntake m_intake;
    // The idle deadline, then the request deadline, then the body's windows.
    boost::asio::steady_timer m_requestTimer;
    std::optional<HttpResponse> m_response;
    std::optional<boost::beast::http::response_serializer<boost::beast::http::string_body>> m_serializer;
    Phase m_phase = Phase::Idle;
    std::uint64_t m_requestNumber = 0;
    // What ends the request being read, once the pending read or write completes.
    std::optional<Refusal> m_interruption;
    // Every byte read from the client, and as many at the start of the
    // body's current window.
    std::uint64_t m_bytesReceived = 0;
    std::uint64_t m_bytesAtWindowStart = 0;
    // Closed, or to close after its reply, to make room for another address.
    bool m_evicted = false;
};

}
