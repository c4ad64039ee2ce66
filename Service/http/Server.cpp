#include "http/Server.h"

#include "modules/Modules.h"

#include <httplib.h>

#include <stdexcept>

namespace service {

namespace {

constexpr const char* kReplyContentType = "application/json; charset=utf-8";
constexpr const char* kApiVersion = "api2";
// cpp-httplib reads a body whose type is multipart/form-data with its own
// parser, which refuses the client's uploads (bare line feeds). The type is
// moved under this header before routing, so the body reaches us unread.
constexpr const char* kHiddenContentType = "X-Marvik-Content-Type";

void hideMultipartType(httplib::Request& request)
{
    request.headers.erase(kHiddenContentType);
    auto type = request.get_header_value("Content-Type");
    if (!RequestParser::isUpload(type))
        return;
    request.headers.erase("Content-Type");
    request.headers.emplace(kHiddenContentType, type);
}

std::string contentTypeOf(const httplib::Request& request)
{
    if (request.has_header(kHiddenContentType))
        return request.get_header_value(kHiddenContentType);
    return request.get_header_value("Content-Type");
}

}

Server::Server(std::shared_ptr<Database> database, ServiceConfig config)
    : m_context { std::move(database), std::move(config) }
    , m_parser(m_context.config.parseLimits)
    , m_http(std::make_unique<httplib::Server>())
{
    Modules::registerAll(m_dispatcher);

    m_http->set_payload_max_length(m_context.config.maxBodyBytes);
    m_http->set_tcp_nodelay(true);
    m_http->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // The request object is ours to change here: httplib hands the
        // handler a const view of a request it owns as non-const.
        hideMultipartType(const_cast<httplib::Request&>(request));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_http->Post(kEndpointPath, [this](const httplib::Request& request, httplib::Response& response) {
        std::string replyText;
        if (request.get_param_value("d") != kApiVersion || !request.has_param("c") || !request.has_param("m")) {
            replyText = Reply::failure(ErrorCode::MalformedRequest).text();
        } else {
            handle(request.get_param_value("c"), request.get_param_value("m"), contentTypeOf(request), request.body, replyText);
        }
        response.set_content(replyText, kReplyContentType);
    });
}

Server::~Server()
{
    stop();
}

void Server::handle(const std::string& module, const std::string& method, const std::string& contentType,
    const std::string& body, std::string& replyText)
{
    auto parsed = m_parser.parse(contentType, body);
    if (auto* error = std::get_if<ErrorCode>(&parsed)) {
        replyText = Reply::failure(*error).text();
        return;
    }
    Request request { module, method, std::move(std::get<RequestBody>(parsed)), std::nullopt };
    replyText = m_dispatcher.dispatch(request, m_context).text();
}

void Server::start(int port, const std::string& host)
{
    if (m_thread.joinable())
        throw std::runtime_error("server already started");
    int bound = port == 0 ? m_http->bind_to_any_port(host) : (m_http->bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    m_port = bound;
    m_listenEnded = false;
    m_thread = std::thread([this] {
        m_http->listen_after_bind();
        m_listenEnded = true;
    });
    // httplib's stop() does nothing until its loop runs; waiting here makes a
    // stop() right after start() reliable. The wait lasts until the thread
    // has been scheduled once.
    while (!m_http->is_running() && !m_listenEnded)
        std::this_thread::yield();
}

void Server::stop()
{
    if (!m_thread.joinable())
        return;
    m_http->stop();
    m_thread.join();
}

}
