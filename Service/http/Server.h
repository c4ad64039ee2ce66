#pragma once

// The HTTP front of the service (Boost.Beast over Asio). It answers
// POST /index.php?d=api2&c=<module>&m=<method>&IOS=ios: the body is read raw
// and never form-decoded, a multipart body is read by our own parser (the
// client's uploads are not standard multipart), and the reply is the JSON
// envelope with HTTP status 200. Other addresses belong to its web site
// (pictures, pages, tracking; see WebSite), and what is not there gets 404.
//
// Connections are served by a few I/O threads, each connection on a strand
// of its own and with deadlines and a body limit that no client can stretch
// (see Connection); handlers run on a separate worker pool, so slow clients
// never hold a worker, and uploads on a pool of picture threads of their
// own, so pictures never take every worker. The picture threads are shared
// fairly (see FairPool), first between the address groups the uploads come
// from (AddressGroup), then between the senders within a group: one
// sender's uploads wait behind its own earlier one, so no sender holds more
// than one picture thread, and many senders of one group take one group's
// turn. An upload finds a place to wait only within its sender's and its
// group's bounds, and waits at most the configured time; one beyond them
// is answered 503 (ServiceBusy) at once, never run, and its connection
// closes, so waiting uploads never fill the open connections. Who sent an
// upload is told by the Uploader the server is given, from the upload's
// parameters; finding it out runs on a worker, as it may read the
// database. An upload that names no sender (no valid session) is refused
// without any of its pictures decoded, so it is answered there on the
// worker and takes no picture thread. A thread of its own accepts
// connections, taking all the kernel has ready at each wake. Connections
// beyond one address group's or one client address's share are accepted
// and closed at once; at the configured cap, a connection waiting on its
// client in the group holding the most makes room for a newcomer (see
// ConnectionShares). Every refusal a client can see is a failure reply in
// the envelope, with a fitting HTTP status.
//
// The routes of the web service are added to its dispatcher from outside,
// before start(). start() binds and begins serving; port 0 takes a free
// port, which port() then gives. stop() (or the destructor) ends serving and
// waits for running handlers. A server starts once.

#include "base/SiteAddress.h"
#include "http/Connection.h"
#include "http/Dispatcher.h"
#include "http/FairPool.h"
#include "http/Params.h"
#include "http/RequestParser.h"
#include "http/RequestTarget.h"
#include "http/ServerSettings.h"
#include "http/WebSite.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace service {

class Server {
public:
    static constexpr const char* kDefaultHost = "127.0.0.1";
    static constexpr const char* kEndpointPath = "/index.php";

    // Told the address the server is reached at once it listens, before
    // any request is served.
    using Listening = std::function<void(const SiteAddress&)>;

    // Names the sender of an upload from its parameters, if they name one
    // (a user with a valid session); uploads of one name take the picture
    // threads one at a time, and wait in one sender's bounds. Called on
    // worker threads, several at once.
    using Uploader = std::function<std::optional<std::string>(const Params& params)>;

    // `site` must outlive the server.
    Server(const ServerSettings& settings, const WebSite& site, Uploader uploader);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Routes are added before start().
    Dispatcher& dispatcher() { return m_dispatcher; }

    // Throws std::runtime_error when the address cannot be bound or the
    // server has been started before.
    void start(int port, const std::string& host = kDefaultHost, const Listening& listening = {});
    int port() const { return m_port; }
    // What the request bodies in flight hold of the body budget now.
    std::size_t bodyBytesInFlight() const;
    // How many connections wait on their clients now (idle, or still sending).
    std::size_t connectionsWaitingOnClients() const;
    void stop();

private:
    void listen(int port, const std::string& host, const Listening& listening);
    void accept();
    void onAcceptable(boost::beast::error_code error);
    void admit(boost::asio::ip::tcp::socket socket, const boost::asio::ip::address& client);
    void schedule(std::shared_ptr<const HttpRequest> request, const boost::asio::ip::address& client,
        std::function<void(Answering)> answer);
    std::optional<std::string> uploaderOf(const HttpRequest& request) const;
    HttpResponse respond(const HttpRequest& request, const boost::asio::ip::address& client);
    static HttpResponse envelope(const HttpRequest& request, boost::beast::http::status status, Reply reply);
    std::pair<boost::beast::http::status, Reply> replyTo(
        const HttpRequest& request, const RequestTarget& target, const boost::asio::ip::address& client);
    // Who a call is from and what it asks for, before its body is read.
    struct Caller {
        std::string module;
        std::string method;
        std::string clientAddress;

        ApiRequest request(RequestBody body) const { return { module, method, std::move(body), clientAddress }; }
    };
    Reply handle(const Caller& caller, std::string_view contentType, std::string_view body);

    Dispatcher m_dispatcher;
    const WebSite& m_site;
    RequestParser m_parser;
    Uploader m_uploader;
    // Declared before what runs on them, so that they outlive it.
    boost::asio::io_context m_io;
    // The connections' work waits for the first connection without
    // running dry.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_ioWork;
    // Accepting runs on a thread of its own, so that the connections'
    // work never delays a newcomer.
    boost::asio::io_context m_acceptIo;
    boost::asio::thread_pool m_workers;
    FairPool m_pictureWorkers;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_acceptRetryTimer;
    std::shared_ptr<ConnectionEnvironment> m_environment;
    std::vector<std::thread> m_ioThreads;
    std::thread m_acceptThread;
    bool m_stopped = false;
    int m_port = 0;
};

}
