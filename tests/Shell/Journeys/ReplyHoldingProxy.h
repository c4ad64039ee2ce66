#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A loopback TCP proxy in front of the local service, for journeys that
// must know when a reply reaches the application rather than race it: it
// passes every byte both ways, except that once armed for a method of the
// wire ("PayOrder") it holds back the service's whole reply to the next
// request of that method, until the test releases it, and says when that
// reply was handed to the application's connection. Every other request and
// reply, before and after, passes as it comes.
//
// The application speaks HTTP/1.1 one request at a time on a connection, so
// the reply held is the one that follows the request on its connection; a
// reply is whole once its headers and the body of their Content-Length have
// come. Each connection is served by two threads of its own, one each way.
//
// Made, armed, awaited and released from one thread (the test's);
// destroying it closes every connection.
class ReplyHoldingProxy {
public:
    using SteadyClock = std::chrono::steady_clock;

    // Listens on a free loopback port and passes what comes to
    // `servicePort`. isListening() says whether it could.
    explicit ReplyHoldingProxy(int servicePort);
    ~ReplyHoldingProxy();
    ReplyHoldingProxy(const ReplyHoldingProxy&) = delete;
    ReplyHoldingProxy& operator=(const ReplyHoldingProxy&) = delete;

    bool isListening() const { return listener_ >= 0; }
    // The address the application is given with --service.
    std::string serviceURL() const;

    // Holds the reply to the next request of `method`.
    void arm(const std::string& method);
    // Waits until the armed request's whole reply is held; false when it
    // did not come within `timeoutSeconds` (a bound against a hang, the
    // service answering in milliseconds).
    [[nodiscard]] bool awaitHeldReply(double timeoutSeconds);
    // Hands the held reply on in one write and gives the moment the write
    // was done; nothing when no whole reply was held.
    std::optional<SteadyClock::time_point> release();

private:
    struct Connection;
    struct Hold;

    // Which way a pump passes bytes.
    enum class Direction { ToTheService, ToTheApplication };

    void accept();
    void serve(int client);
    // Passes the bytes of one direction until either end closes.
    void pump(const std::shared_ptr<Connection>& connection, Direction direction);
    void closeAll();

    int servicePort_ = 0;
    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::vector<std::thread> pumps_;
    std::shared_ptr<Hold> hold_;
    bool stopping_ = false;
};
