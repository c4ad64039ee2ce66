#include "http/Connection.h"

#include "http/Reply.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/rfc7230.hpp>
#include <boost/beast/http/write.hpp>

#include <utility>
#include <vector>

namespace service {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
constexpr std::size_t kReadChunkBytes = 16 * 1024;
// After a refusal the client may still be sending its body. Reading a little
// of it before closing lets the refusal reach the client instead of being
// lost to the reset that closing over unread bytes sends.
constexpr std::chrono::seconds kLingerDeadline { 2 };
constexpr std::size_t kMaxLingerBytes = 256 * 1024;
constexpr std::string_view kContinueLine = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr const char* kReplyContentType = "application/json; charset=utf-8";

struct Refusal {
    http::status status;
    ErrorCode code;
};

std::vector<beast::string_view> tokensOf(const http::fields& fields, http::field name)
{
    std::vector<beast::string_view> tokens;
    auto [first, last] = fields.equal_range(name);
    for (auto field = first; field != last; ++field) {
        for (auto token : http::token_list { field->value() })
            tokens.push_back(token);
    }
    return tokens;
}

// Framing the parser lets through but the service will not read: transfer
// codings beside chunked, a transfer coding without chunked (which leaves
// the body's end unknown), and content codings, which would have to be
// inflated to be read and are therefore never read at all.
std::optional<Refusal> refusalOfHeader(const http::request_parser<ArrivedBody>& parser)
{
    const auto& fields = parser.get().base();
    auto transferCodings = tokensOf(fields, http::field::transfer_encoding);
    bool onlyChunked = transferCodings.size() == 1 && beast::iequals(transferCodings.front(), "chunked");
    if (!transferCodings.empty() && !onlyChunked) {
        if (parser.chunked())
            return Refusal { http::status::unsupported_media_type, ErrorCode::UnsupportedEncoding };
        return Refusal { http::status::bad_request, ErrorCode::MalformedRequest };
    }
    for (auto coding : tokensOf(fields, http::field::content_encoding)) {
        if (!beast::iequals(coding, "identity"))
            return Refusal { http::status::unsupported_media_type, ErrorCode::UnsupportedEncoding };
    }
    return std::nullopt;
}

bool isHttpError(beast::error_code error)
{
    return error.category() == http::make_error_code(http::error::bad_target).category();
}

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

void Connection::serve(asio::ip::tcp::socket socket, std::shared_ptr<ConnectionEnvironment> environment,
    std::unique_ptr<ConnectionShares::Admission> admission)
{
    std::make_shared<Connection>(std::move(socket), std::move(environment), std::move(admission))->begin();
}

Connection::Connection(asio::ip::tcp::socket socket, std::shared_ptr<ConnectionEnvironment> environment,
    std::unique_ptr<ConnectionShares::Admission> admission)
    : m_environment(std::move(environment))
    , m_admission(std::move(admission))
    , m_stream(std::move(socket))
    , m_requestTimer(m_stream.get_executor())
{
    beast::error_code ignored;
    m_clientAddress = m_stream.socket().remote_endpoint(ignored).address();
    m_stream.socket().set_option(asio::ip::tcp::no_delay(true));
    // A write from a worker must never wait on the client; what does not fit
    // at once is left to an asynchronous write on the strand.
    m_stream.socket().non_blocking(true);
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

void Connection::awaitRequest()
{
    m_phase = Phase::Idle;
    m_admission->awaitsClient();
    if (m_buffer.size() > 0) {
        readHeader();
        return;
    }
    // The request deadline starts with a request's first byte; until then
    // only the idle deadline runs.
    m_stream.expires_after(m_environment->idleDeadline);
    m_stream.async_read_some(m_buffer.prepare(kReadChunkBytes),
        beast::bind_front_handler(&Connection::onFirstBytes, shared_from_this()));
}

void Connection::onFirstBytes(beast::error_code error, std::size_t count)
{
    if (error)
        return;
    m_buffer.commit(count);
    readHeader();
}

void Connection::readHeader()
{
    m_phase = Phase::Reading;
    m_parser.emplace();
    m_parser->header_limit(kMaxHeaderBytes);
    m_parser->body_limit(m_environment->maxBodyBytes);
    m_stream.expires_never();
    armRequestDeadline();
    http::async_read_header(m_stream, m_buffer, *m_parser,
        beast::bind_front_handler(&Connection::onHeader, shared_from_this()));
}

void Connection::onHeader(beast::error_code error, std::size_t)
{
    if (error) {
        onReadFailure(error);
        return;
    }
    if (auto refusal = refusalOfHeader(*m_parser)) {
        refuse(refusal->status, refusal->code);
        return;
    }
    if (!claimBody()) {
        refuse(http::status::service_unavailable, ErrorCode::ServiceBusy);
        return;
    }
    if (!expectsContinue(m_parser->get())) {
        readBody();
        return;
    }
    asio::async_write(m_stream, asio::buffer(kContinueLine.data(), kContinueLine.size()),
        [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                self->onReadFailure(error);
            else
                self->readBody();
        });
}

bool Connection::claimBody()
{
    std::optional<std::size_t> announced;
    if (auto length = m_parser->content_length())
        announced = static_cast<std::size_t>(*length);
    m_bodyClaim = m_environment->bodyBudget->claim(m_clientAddress, announced);
    return m_bodyClaim != nullptr;
}

// The body is read a piece at a time, each piece taking its room in the
// budget (the memory the body holds for it) as it arrives. A deadline that passed while a piece was being
// taken found no read to cancel, and is answered here.
void Connection::readBody()
{
    if (m_parser->is_done()) {
        onBodyComplete();
        return;
    }
    if (m_requestLate) {
        refuse(http::status::request_timeout, ErrorCode::RequestTimeout);
        return;
    }
    http::async_read_some(
        m_stream, m_buffer, *m_parser, beast::bind_front_handler(&Connection::onBodyBytes, shared_from_this()));
}

void Connection::onBodyBytes(beast::error_code error, std::size_t)
{
    if (error) {
        onReadFailure(error);
        return;
    }
    if (!m_bodyClaim->growTo(m_parser->get().body().capacity())) {
        refuse(http::status::service_unavailable, ErrorCode::ServiceBusy);
        return;
    }
    readBody();
}

void Connection::onBodyComplete()
{
    m_requestTimer.cancel();
    handOver();
}

void Connection::onReadFailure(beast::error_code error)
{
    if (m_requestLate)
        refuse(http::status::request_timeout, ErrorCode::RequestTimeout);
    else if (error == http::error::body_limit)
        refuse(http::status::payload_too_large, ErrorCode::BodyTooLarge);
    else if (error == http::error::header_limit)
        refuse(http::status::request_header_fields_too_large, ErrorCode::BodyTooLarge);
    else if (isHttpError(error) && error != http::error::end_of_stream && error != http::error::partial_message)
        refuse(http::status::bad_request, ErrorCode::MalformedRequest);
    // Otherwise the client has gone, and there is no one to answer.
}

void Connection::armRequestDeadline()
{
    m_requestLate = false;
    auto requestNumber = ++m_requestNumber;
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
    // A deadline that fired just as its request completed may still be
    // queued when the next request starts; it is not that request's.
    if (requestNumber != m_requestNumber || m_phase != Phase::Reading)
        return;
    m_requestLate = true;
    m_stream.cancel();
}

void Connection::handOver()
{
    m_phase = Phase::Handling;
    m_admission->serves();
    auto request = std::make_shared<const HttpRequest>(m_parser->release());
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
    bool keepAlive = m_response->keep_alive();
    m_serializer.reset();
    m_response.reset();
    if (keepAlive && !m_evicted)
        awaitRequest();
    else
        closeGracefully();
}

void Connection::refuse(http::status status, ErrorCode code)
{
    m_requestTimer.cancel();
    unsigned version = m_parser && m_parser->is_header_done() ? m_parser->get().version() : 11;
    // What arrived of the body is not needed any more.
    m_parser.reset();
    m_bodyClaim.reset();
    send(failureResponse(status, code, version));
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

void Connection::drain(std::size_t discarded)
{
    m_buffer.clear();
    m_stream.async_read_some(m_buffer.prepare(kReadChunkBytes),
        [self = shared_from_this(), discarded](beast::error_code error, std::size_t count) {
            if (!error && discarded + count < kMaxLingerBytes)
                self->drain(discarded + count);
        });
}

}
