#pragma once

// The HTTP front of the service (cpp-httplib). It answers
// POST /index.php?d=api2&c=<module>&m=<method>&IOS=ios: the body is read raw
// and never form-decoded, a multipart body is read by our own parser (the
// client's uploads are not standard multipart), and the reply is the JSON
// envelope with HTTP status 200. A body over the configured size is refused
// with HTTP 413 before it is read. Requests run on httplib's worker threads;
// the database serialises their access.
//
// start() binds and begins serving on a thread of its own; port 0 takes a
// free port, which port() then gives. stop() (or the destructor) ends the
// serving thread.

#include "ServiceContext.h"
#include "http/Dispatcher.h"
#include "http/RequestParser.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace service {

class Server {
public:
    static constexpr const char* kDefaultHost = "127.0.0.1";
    static constexpr const char* kEndpointPath = "/index.php";

    // Registers every module's handlers.
    Server(std::shared_ptr<Database> database, ServiceConfig config);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Extra handlers may be added before start().
    Dispatcher& dispatcher() { return m_dispatcher; }

    // Throws std::runtime_error when the address cannot be bound.
    void start(int port, const std::string& host = kDefaultHost);
    int port() const { return m_port; }
    void stop();

private:
    void handle(const std::string& module, const std::string& method, const std::string& contentType,
        const std::string& body, std::string& replyText);

    ServiceContext m_context;
    Dispatcher m_dispatcher;
    RequestParser m_parser;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded { false };
    int m_port = 0;
};

}
