#include "http/Connection.h"

#include "http/Reply.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/write.hpp>

#include <string_view>
#include <utility>

namespace service {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// After a refusal the client may still be sending its body. Reading a little
// of it before closing lets the refusal reach the client instead of being
// lost to the reset that closing over unread bytes sends.
constexpr std::chrono::seconds kLingerDeadline { 2 };
constexpr std::size_t kMaxLingerBytes = 256 * 1024;
constexpr std::string_view kContinueLine = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr const char* kReplyContentType = "application/json; charset=utf-8";
constexpr std::chrono::milliseconds::rep kMillisecondsPerSecond = 1000;

bool expectsContinue(const HttpRequest& request)
{
    return beast::iequals(request[http::field::expect], "100-continue");
}

// A refusal in the service's envelope, after which the connection closes.
HttpResponse failureResponse(http::status status, ErrorCode code, unsigned version)
{
    HttpResponse response { status, version };
    response.set(http::field::content_type, kReplyContentType);
    response.body() = Reply::failure(code).text();
    response.keep_alive(false);
    response.prepare_payload();
    return response;
}

}

void Connection::serve(asio::ip::tcp::socket socket, const asio::ip::address& client,
    std::shared_ptr<ConnectionEnvironment> environment, std::unique_ptr<ConnectionShares::Admission> admission)
{
    std::make_shared<Connection>(std::move(socket), client, std::move(environment), std::move(admission))->begin();
}

Connection::Connection(asio::ip::tcp::socket socket, const asio::ip::address& client,
    std::shared_ptr<ConnectionEnvironment> environment, std::unique_ptr<ConnectionShares::Admission> admission)
    : m_environment(std::move(environment))
    , m_admission(std::move(admission))
    , m_stream(std::move(socket))
    , m_clientAddress(client)
    , m_intake(m_environment->maxBodyBytes)
    , m_requestTimer(m_stream.get_executor())
{
    beast::error_code ignored;
    m_stream.socket().set_option(asio::ip::tcp::no_delay(true), ignored);
    // A write from a worker must never wait on the client; what does not fit
    // at once is left to an asynchronous write on the strand.
    m_stream.socket().non_blocking(true, ignored);
}

void Connection::begin()
{
    m_admission->whenEvicted([weakSelf = weak_from_this(), strand = m_stream.get_executor()] {
        asio::post(strand, [weakSelf] {
            if (auto self = weakSelf.lock())
                self->onEvicted();
        });
    });
    awaitRequest();
}

void Connection::onEvicted()
{
    m_evicted = true;
    // A request being answered is answered first; the connection closes after it.
    if (m_phase == Phase::Handling || m_phase == Phase::Writing)
        return;
    m_requestTimer.cancel();
    m_stream.close();
}

// Between requests the connection waits only for its socket to become
// readable, holding no buffer: idle connections cost their sockets alone.
void Connection::awaitRequest()
{
    m_phase = Phase::Idle;
    m_admission->awaitsClient();
    if (m_intake.hasUnreadBytes()) {
        readHeader();
        return;
    }
    m_intake.releaseBuffer();
    const auto requestNumber = ++m_requestNumber;
    m_requestTimer.expires_after(m_environment->idleDeadline);
    m_requestTimer.async_wait([weakSelf = weak_from_this(), requestNumber](beast::error_code error) {
        auto self = weakSelf.lock();
        if (!error && self)
            self->onIdleDeadline(requestNumber);
    });
    m_stream.socket().async_wait(asio::ip::tcp::socket::wait_read, [self = shared_from_this()](beast::error_code error) {
        if (!error)
            self->readHeader();
    });
}

void Connection::onIdleDeadline(std::uint64_t requestNumber)
{
    if (requestNumber == m_requestNumber && m_phase == Phase::Idle)
        m_stream.close();
}

void Connection::readHeader()
{
    m_phase = Phase::ReadingHeader;
    m_interruption.reset();
    m_intake.begin();
    armRequestDeadline();
    act(m_intake.received(0));
}

void Connection::receive()
{
    const auto into = m_intake.nextRead();
    if (!chargeBody()) {
        refuse({ http::status::service_unavailable, ErrorCode::ServiceBusy });
        return;
    }
    m_stream.async_read_some(into, beast::bind_front_handler(&Connection::onReceived, shared_from_this()));
}

// A deadline that passed, or a body chosen to make room, is acted on here,
// whatever the read brought: a client that never stops sending cannot keep
// its request alive past them.
void Connection::onReceived(beast::error_code error, std::size_t count)
{
    m_bytesReceived += count;
    if (m_interruption) {
        refuse(*m_interruption);
        return;
    }
    // Otherwise an error means the client has gone, or the connection was
    // closed to make room, and there is no one to answer.
    if (!error)
        act(m_intake.received(count));
}

void Connection::act(const RequestIntake::Outcome& outcome)
{
    if (const auto* refusal = std::get_if<Refusal>(&outcome)) {
        refuse(*refusal);
        return;
    }
    switch (std::get<RequestIntake::Step>(outcome)) {
    case RequestIntake::Step::NeedsMore:
        receive();
        return;
    case RequestIntake::Step::HeaderDone:
        onHeader();
        return;
    case RequestIntake::Step::BodyDone:
        onBodyComplete();
        return;
    }
}

// The body's room in the budget is claimed before a byte of it is taken.
void Connection::onHeader()
{
    if (!claimBody()) {
        refuse({ http::status::service_unavailable, ErrorCode::ServiceBusy });
        return;
    }
    if (m_intake.parser().is_done() || !expectsContinue(m_intake.parser().get())) {
        readBody();
        return;
    }
    asio::async_write(m_stream, asio::buffer(kContinueLine.data(), kContinueLine.size()),
        [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (self->m_interruption)
                self->refuse(*self->m_interruption);
            else if (!error)
                self->readBody();
        });
}

bool Connection::claimBody()
{
    std::optional<std::size_t> announced;
    if (auto length = m_intake.announcedLength())
        announced = static_cast<std::size_t>(*length);
    m_bodyClaim = m_environment->bodyBudget->claim(m_clientAddress, announced);
    if (!m_bodyClaim)
        return false;
    m_bodyClaim->whenPreempted([weakSelf = weak_from_this(), strand = m_stream.get_executor()] {
        asio::post(strand, [weakSelf] {
            auto self = weakSelf.lock();
            if (self && self->m_phase == Phase::ReadingBody)
                self->interrupt({ http::status::service_unavailable, ErrorCode::ServiceBusy });
        });
    });
    return true;
}

// From here the request deadline gives way to the body's rate.
void Connection::readBody()
{
    m_phase = Phase::ReadingBody;
    m_admission->receivesBody();
    armBodyWindow();
    act(m_intake.proceed());
}

bool Connection::chargeBody()
{
    return m_phase != Phase::ReadingBody || m_bodyClaim->growTo(m_intake.bodyCapacity());
}

void Connection::onBodyComplete()
{
    m_requestTimer.cancel();
    if (!chargeBody() || !m_bodyClaim->complete()) {
        refuse({ http::status::service_unavailable, ErrorCode::ServiceBusy });
        return;
    }
    handOver();
}

void Connection::armRequestDeadline()
{
    const auto requestNumber = ++m_requestNumber;
    m_requestTimer.expires_after(m_environment->requestDeadline);
    // The timer holds the connection weakly: a connection whose client has
    // gone must not live on until its deadline.
    m_requestTimer.async_wait([weakSelf = weak_from_this(), requestNumber](beast::error_code error) {
        auto self = weakSelf.lock();
        if (!error && self)
            self->onRequestDeadline(requestNumber);
    });
}

void Connection::onRequestDeadline(std::uint64_t requestNumber)
{
    // A deadline that fired just as its headers completed may still be
    // queued when the body starts; it is not the body's.
    if (requestNumber == m_requestNumber && m_phase == Phase::ReadingHeader)
        interrupt({ http::status::request_timeout, ErrorCode::RequestTimeout });
}

void Connection::armBodyWindow()
{
    m_bytesAtWindowStart = m_bytesReceived;
    m_requestTimer.expires_after(m_environment->bodyRateWindow);
    m_requestTimer.async_wait([weakSelf = weak_from_this(), requestNumber = m_requestNumber](beast::error_code error) {
        auto self = weakSelf.lock();
        if (!error && self)
            self->onBodyWindow(requestNumber);
    });
}

void Connection::onBodyWindow(std::uint64_t requestNumber)
{
    if (requestNumber != m_requestNumber || m_phase != Phase::ReadingBody)
        return;
    const auto leastBytes = m_environment->minBodyBytesPerSecond
        * static_cast<std::uint64_t>(m_environment->bodyRateWindow.count()) / kMillisecondsPerSecond;
    if (m_bytesReceived - m_bytesAtWindowStart < leastBytes) {
        interrupt({ http::status::request_timeout, ErrorCode::RequestTimeout });
        return;
    }
    armBodyWindow();
}

void Connection::interrupt(Refusal refusal)
{
    m_interruption = refusal;
    m_stream.cancel();
}

void Connection::handOver()
{
    m_phase = Phase::Handling;
    m_admission->serves();
    auto request = std::make_shared<const HttpRequest>(m_intake.release());
    m_environment->schedule(request, m_clientAddress,
        [self = shared_from_this(), request](Answering answering) { self->answer(*request, answering); });
}

// Off the strand. The strand has nothing pending until the post at the end,
// so the stream is this thread's alone.
void Connection::answer(const HttpRequest& request, Answering answering)
{
    m_response = answering == Answering::ByResponder
        ? m_environment->responder(request, m_clientAddress)
        : failureResponse(http::status::service_unavailable, ErrorCode::ServiceBusy, request.version());
    m_serializer.emplace(*m_response);
    beast::error_code error;
    writeWhatFits(error);
    asio::post(m_stream.get_executor(), [self = shared_from_this(), error] { self->afterAnswer(error); });
}

void Connection::writeWhatFits(beast::error_code& error)
{
    while (!error && !m_serializer->is_done())
        http::write_some(m_stream.socket(), *m_serializer, error);
}

void Connection::afterAnswer(beast::error_code error)
{
    m_phase = Phase::Writing;
    m_bodyClaim.reset();
    if (error == asio::error::would_block) {
        // A client that does not read its reply is given as long as a request.
        m_stream.expires_after(m_environment->requestDeadline);
        http::async_write(m_stream, *m_serializer, beast::bind_front_handler(&Connection::onSent, shared_from_this()));
        return;
    }
    onSent(error, 0);
}

void Connection::send(HttpResponse response)
{
    m_phase = Phase::Writing;
    m_response = std::move(response);
    m_serializer.emplace(*m_response);
    // A client that does not read its reply is given as long as a request.
    m_stream.expires_after(m_environment->requestDeadline);
    http::async_write(m_stream, *m_serializer, beast::bind_front_handler(&Connection::onSent, shared_from_this()));
}

void Connection::onSent(beast::error_code error, std::size_t)
{
    if (error)
        return;
    m_stream.expires_never();
    bool keepAlive = m_response->keep_alive();
    m_serializer.reset();
    m_response.reset();
    if (keepAlive && !m_evicted)
        awaitRequest();
    else
        closeGracefully();
}

void Connection::refuse(Refusal refusal)
{
    m_requestTimer.cancel();
    m_interruption.reset();
    const unsigned version = m_intake.version();
    // What arrived of the request is not needed any more.
    m_intake.abandon();
    m_bodyClaim.reset();
    send(failureResponse(refusal.status, refusal.code, version));
}

void Connection::closeGracefully()
{
    m_phase = Phase::Closing;
    m_admission->awaitsClient();
    beast::error_code ignored;
    m_stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    m_stream.expires_after(kLingerDeadline);
    drain(0);
}

// Reads into the intake's buffer without taking what it reads.
void Connection::drain(std::size_t discarded)
{
    m_stream.async_read_some(m_intake.nextRead(),
        [self = shared_from_this(), discarded](beast::error_code error, std::size_t count) {
            if (!error && discarded + count < kMaxLingerBytes)
                self->drain(discarded + count);
        });
}

}
