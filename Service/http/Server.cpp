#include "http/Server.h"

#include "base/AddressGroup.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/verb.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>

namespace service {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr const char* kReplyContentType = "application/json; charset=utf-8";
constexpr const char* kApiVersion = "api2";
// Reading and writing only wait on sockets; two threads keep one stuck
// callback from stopping every connection.
constexpr std::size_t kIoThreads = 2;
// The connections the kernel may queue before they are accepted: as many as
// it allows (net.core.somaxconn caps it), so that a burst of connections
// waits in the kernel instead of being dropped and retried a second later.
constexpr int kListenBacklog = 65535;
// The connections taken from the kernel's queue at one wake, before the
// accepting thread looks at its other work (a retry's timer, a stop).
constexpr std::size_t kMostAcceptsAtOnce = 256;
constexpr std::chrono::milliseconds kAcceptRetryDelay { 100 };

std::string_view viewOf(beast::string_view text)
{
    return { text.data(), text.size() };
}

std::string_view viewOf(const ArrivedBody::value_type& body)
{
    return { body.data(), body.size() };
}

}

Server::Server(const ServerSettings& settings, const WebSite& site, Uploader uploader)
    : m_site(site)
    , m_parser(settings.parseLimits)
    , m_uploader(std::move(uploader))
    , m_ioWork(boost::asio::make_work_guard(m_io))
    , m_workers(settings.workerThreads)
    , m_pictureWorkers({ .threads = settings.pictureThreads,
          .mostWaitingPerMember = settings.picturesWaitingPerUser,
          .mostWaitingPerGroup = settings.picturesWaitingPerGroup,
          .mostWait = settings.pictureWait })
    , m_acceptor(m_acceptIo)
    , m_acceptRetryTimer(m_acceptor.get_executor())
    , m_environment(std::make_shared<ConnectionEnvironment>())
{
    m_environment->maxBodyBytes = settings.maxBodyBytes;
    m_environment->requestDeadline = settings.requestDeadline;
    m_environment->idleDeadline = settings.idleDeadline;
    m_environment->minBodyBytesPerSecond = settings.minBodyBytesPerSecond;
    m_environment->bodyRateWindow = settings.bodyRateWindow;
    m_environment->responder
        = [this](const HttpRequest& request, const asio::ip::address& client) { return respond(request, client); };
    m_environment->schedule = [this](std::shared_ptr<const HttpRequest> request, const asio::ip::address& client,
                                  std::function<void(Answering)> answer) {
        schedule(std::move(request), client, std::move(answer));
    };
    m_environment->shares = std::make_shared<ConnectionShares>(ConnectionShares::Shares {
        settings.maxConnections, settings.connectionsPerGroup, settings.connectionsPerAddress });
    m_environment->bodyBudget = std::make_shared<BodyBudget>(
        BodyBudget::Shares { settings.bodyBudgetBytes, settings.bodyBytesPerGroup, settings.bodyBytesPerAddress });
}

Server::~Server()
{
    stop();
}

void Server::start(int port, const std::string& host, const Listening& listening)
{
    if (!m_ioThreads.empty() || m_stopped)
        throw std::runtime_error("server already started");
    listen(port, host, listening);
    accept();
    for (std::size_t i = 0; i < kIoThreads; ++i)
        m_ioThreads.emplace_back([this] { m_io.run(); });
    m_acceptThread = std::thread([this] { m_acceptIo.run(); });
}

void Server::listen(int port, const std::string& host, const Listening& listening)
{
    auto failure = [&] { return std::runtime_error("cannot listen on " + host + ":" + std::to_string(port)); };
    beast::error_code error;
    auto endpoints = tcp::resolver(m_io).resolve(host, std::to_string(port), tcp::resolver::passive, error);
    if (error || endpoints.empty())
        throw failure();
    tcp::endpoint endpoint = *endpoints.begin();
    m_acceptor.open(endpoint.protocol(), error);
    if (!error)
        m_acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error)
        m_acceptor.bind(endpoint, error);
    if (!error)
        m_acceptor.listen(kListenBacklog, error);
    // Accepting drains the queue until it would wait.
    if (!error)
        m_acceptor.non_blocking(true, error);
    if (error)
        throw failure();
    m_port = m_acceptor.local_endpoint().port();
    if (listening)
        listening(SiteAddress::listeningOn(host, m_port));
}

void Server::accept()
{
    m_acceptor.async_wait(tcp::acceptor::wait_read, [this](beast::error_code error) { onAcceptable(error); });
}

// Takes every connection the kernel has ready, not one a wake, so that a
// storm of connections never fills the kernel's queue (where a new one's
// handshake would be dropped and retried only a second or more later).
// A connection beyond its shares is closed at once, and one closed to make
// room is closed on its own strand: neither holds up the next accept.
void Server::onAcceptable(beast::error_code error)
{
    if (error == asio::error::operation_aborted)
        return;
    for (std::size_t taken = 0; !error && taken < kMostAcceptsAtOnce; ++taken) {
        tcp::socket socket(asio::make_strand(m_io));
        tcp::endpoint client;
        m_acceptor.accept(socket, client, error);
        if (!error)
            admit(std::move(socket), client.address());
    }
    if (error && error != asio::error::would_block && error != asio::error::try_again) {
        // Out of descriptors, say: the next try waits a moment instead of
        // spinning on the same failure.
        m_acceptRetryTimer.expires_after(kAcceptRetryDelay);
        m_acceptRetryTimer.async_wait([this](beast::error_code waitError) {
            if (!waitError)
                accept();
        });
        return;
    }
    accept();
}

void Server::admit(tcp::socket socket, const asio::ip::address& client)
{
    auto admission = m_environment->shares->admit(client);
    if (!admission) {
        beast::error_code ignored;
        socket.close(ignored);
        return;
    }
    Connection::serve(std::move(socket), client, m_environment, std::move(admission));
}

std::size_t Server::bodyBytesInFlight() const
{
    return m_environment->bodyBudget->takenBytes();
}

std::size_t Server::connectionsWaitingOnClients() const
{
    return m_environment->shares->waitingCount();
}

void Server::stop()
{
    if (m_stopped || m_ioThreads.empty())
        return;
    m_stopped = true;
    m_acceptIo.stop();
    m_acceptThread.join();
    m_io.stop();
    for (auto& thread : m_ioThreads)
        thread.join();
    // Handlers already running finish; those still queued are dropped with
    // their connections.
    m_workers.stop();
    m_workers.join();
    m_pictureWorkers.stop();
    beast::error_code ignored;
    m_acceptor.close(ignored);
}

void Server::schedule(std::shared_ptr<const HttpRequest> request, const asio::ip::address& client,
    std::function<void(Answering)> answer)
{
    if (!RequestParser::isUpload(viewOf((*request)[http::field::content_type]))) {
        asio::post(m_workers, [answer = std::move(answer)] { answer(Answering::ByResponder); });
        return;
    }
    asio::post(m_workers, [this, request = std::move(request), client, answer = std::move(answer)] {
        const auto uploader = uploaderOf(*request);
        if (!uploader) {
            answer(Answering::ByResponder);
            return;
        }
        m_pictureWorkers.post({ AddressGroup::of(client).name(), *uploader }, [answer] { answer(Answering::ByResponder); },
            [answer] { answer(Answering::RefusedAsBusy); });
    });
}

// An upload whose parameters cannot be read names no sender.
std::optional<std::string> Server::uploaderOf(const HttpRequest& request) const
{
    auto begun = m_parser.beginUpload(viewOf(request[http::field::content_type]), viewOf(request.body()));
    if (const auto* upload = std::get_if<UploadInProgress>(&begun))
        return m_uploader(upload->params());
    return std::nullopt;
}

HttpResponse Server::respond(const HttpRequest& request, const asio::ip::address& client)
{
    RequestTarget target(viewOf(request.target()));
    if (target.path() != kEndpointPath || WebSite::isAdminPage(target)) {
        try {
            if (auto answer = m_site.respond(request, target, client.to_string()))
                return std::move(*answer);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "marvik-service: web site failed: %s\n", error.what());
            return envelope(request, http::status::internal_server_error, Reply::failure(ErrorCode::InternalError));
        }
    }
    auto [status, reply] = replyTo(request, target, client);
    return envelope(request, status, std::move(reply));
}

HttpResponse Server::envelope(const HttpRequest& request, http::status status, Reply reply)
{
    HttpResponse response { status, request.version() };
    response.set(http::field::content_type, kReplyContentType);
    if (status == http::status::method_not_allowed)
        response.set(http::field::allow, "POST");
    response.body() = std::move(reply).text();
    response.keep_alive(request.keep_alive());
    response.prepare_payload();
    return response;
}

std::pair<http::status, Reply> Server::replyTo(
    const HttpRequest& request, const RequestTarget& target, const asio::ip::address& client)
{
    if (target.path() != kEndpointPath || WebSite::isAdminPage(target))
        return { http::status::not_found, Reply::failure(ErrorCode::MalformedRequest) };
    if (request.method() != http::verb::post)
        return { http::status::method_not_allowed, Reply::failure(ErrorCode::MalformedRequest) };
    auto module = target.parameter("c");
    auto method = target.parameter("m");
    if (target.parameter("d") != kApiVersion || !module || !method)
        return { http::status::ok, Reply::failure(ErrorCode::MalformedRequest) };
    return { http::status::ok,
        handle({ *module, *method, client.to_string() }, viewOf(request[http::field::content_type]), viewOf(request.body())) };
}

Reply Server::handle(const Caller& caller, std::string_view contentType, std::string_view body)
{
    if (!RequestParser::isUpload(contentType)) {
        auto parsed = m_parser.parseEnvelope(body);
        if (auto* error = std::get_if<ErrorCode>(&parsed))
            return Reply::failure(*error);
        auto request = caller.request(std::move(std::get<RequestBody>(parsed)));
        return m_dispatcher.dispatch(request);
    }
    // The session is checked from the upload's parameters before the rest
    // of it is read and any picture decoded.
    auto begun = m_parser.beginUpload(contentType, body);
    if (auto* error = std::get_if<ErrorCode>(&begun))
        return Reply::failure(*error);
    auto& upload = std::get<UploadInProgress>(begun);
    auto request = caller.request(RequestBody { upload.params(), {} });
    return m_dispatcher.dispatch(request,
        [&](ApiRequest& admitted) { return m_parser.finishUpload(upload, admitted.body); });
}

}
