#pragma once

// One client connection of the service's HTTP front. Its steps run on a
// strand of its own, one at a time, and a complete request is handed to a
// worker thread, so a slow client holds a strand and never a worker. While
// the worker has the request nothing else is pending on the connection, so
// the worker writes as much of the reply as the socket takes at once
// (usually all of it) without waiting, and the strand goes on from there:
// the reply leaves without waiting for an I/O thread to wake. Every wait is
// bounded:
//  - between requests the connection may sit idle for the idle deadline and
//    is then closed without a word;
//  - from the first byte of a request, its headers and body must all arrive
//    within the request deadline, however slowly they trickle in; a late
//    request is answered 408;
//  - a body may not grow past the body limit, whatever its framing
//    (Content-Length or chunked), and it is never content-decoded;
//  - a body takes room in the server's BodyBudget as its bytes arrive;
//    one that finds no room, or that announces more than its address's
//    share, is refused with 503 at once.
// A request the connection refuses (late, too large, content-coded,
// malformed framing) gets a failure reply in the service's envelope with a
// fitting status, and the connection closes after it. The connection lives
// as long as one of its operations is pending, and holds its admission among
// the server's open connections (ConnectionShares) as long; while it waits
// on its client it may be closed to make room for another address.

#include "http/ArrivedBody.h"
#include "http/BodyBudget.h"
#include "http/ConnectionShares.h"
#include "http/ErrorCode.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace service {

using HttpRequest = boost::beast::http::request<ArrivedBody>;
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
    static void serve(boost::asio::ip::tcp::socket socket, std::shared_ptr<ConnectionEnvironment> environment,
        std::unique_ptr<ConnectionShares::Admission> admission);

    Connection(boost::asio::ip::tcp::socket socket, std::shared_ptr<ConnectionEnvironment> environment,
        std::unique_ptr<ConnectionShares::Admission> admission);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    enum class Phase { Idle, Reading, Handling, Writing, Closing };

    void begin();
    void onEvicted();
    void awaitRequest();
    void onFirstBytes(boost::beast::error_code error, std::size_t count);
    void readHeader();
    void onHeader(boost::beast::error_code error, std::size_t count);
    bool claimBody();
    void readBody();
    void onBodyBytes(boost::beast::error_code error, std::size_t count);
    void onBodyComplete();
    void onReadFailure(boost::beast::error_code error);
    void armRequestDeadline();
    void onRequestDeadline(std::uint64_t requestNumber);
    void handOver();
    void answer(const HttpRequest& request, Answering answering);
    void writeWhatFits(boost::beast::error_code& error);
    void afterAnswer(boost::beast::error_code error);
    void send(HttpResponse response);
    void onSent(boost::beast::error_code error, std::size_t count);
    void refuse(boost::beast::http::status status, ErrorCode code);
    void closeGracefully();
    void drain(std::size_t discarded);

    std::shared_ptr<ConnectionEnvironment> m_environment;
    std::unique_ptr<ConnectionShares::Admission> m_admission;
    // The body's room in the budget, held until its request is answered.
    std::unique_ptr<BodyBudget::Claim> m_bodyClaim;
    boost::beast::tcp_stream m_stream;
    boost::asio::ip::address m_clientAddress;
    boost::beast::flat_buffer m_buffer;
    boost::asio::steady_timer m_requestTimer;
    std::optional<boost::beast::http::request_parser<ArrivedBody>> m_parser;
    std::optional<HttpResponse> m_response;
    std::optional<boost::beast::http::response_serializer<boost::beast::http::string_body>> m_serializer;
    Phase m_phase = Phase::Idle;
    std::uint64_t m_requestNumber = 0;
    bool m_requestLate = false;
    // Closed, or to close after its reply, to make room for another address.
    bool m_evicted = false;
};

}
