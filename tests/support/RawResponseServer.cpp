/*
 * Runs a one-shot loopback server on a worker thread. The constructor binds a port chosen by the
 * system and starts serve(), which waits up to 20 seconds for one connection, reads one request
 * and sends the canned bytes. It then closes the connection and stores the request under the mutex
 * for receivedRequest(). The thread holds a raw pointer to State, and the destructor joins it
 * before State can go.
 */
#include "support/RawResponseServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <thread>

namespace {

constexpr int kAcceptWaitMilliseconds = 20 * 1000;

// Checks each line after a CRLF, so never the request line, for a case-insensitive Content-Length
// field, and returns 0 when there is none. For example, a head ending in a Content-Length: 5 line
// gives 5; strtoul skips the space.
std::size_t announcedLength(const std::string& head)
{
    std::size_t position = 0;
    while ((position = head.find("\r\n", position)) != std::string::npos) {
        position += 2;
        constexpr const char* field = "content-length:";
        if (strncasecmp(head.c_str() + position, field, std::strlen(field)) == 0)
            return std::strtoul(head.c_str() + position + std::strlen(field), nullptr, 10);
    }
    return 0;
}

}

struct RawResponseServer::State {
    int listener = -1;
    int port = 0;
    std::string response;
    std::thread thread;
    mutable std::mutex mutex;
    std::string received;

    void serve();
    std::string readRequest(int connection);
};

std::string RawResponseServer::State::readRequest(int connection)
{
    std::string request;
    std::array<char, 4096> buffer;
    std::size_t headEnd = std::string::npos;
    for (;;) {
        // The request is complete once the head, the 4-byte blank line and the announced body are
        // in. With the head ending at 40 and a length of 10, that takes 54 bytes; any bytes beyond
        // are kept.
        if (headEnd != std::string::npos && request.size() >= headEnd + 4 + announcedLength(request.substr(0, headEnd)))
            return request;
        const ssize_t count = recv(connection, buffer.data(), buffer.size(), 0);
        // On end of stream or an error, whatever has arrived is returned, possibly only part of
        // it.
        if (count <= 0)
            return request;
        request.append(buffer.data(), static_cast<std::size_t>(count));
        headEnd = request.find("\r\n\r\n");
    }
}

void RawResponseServer::State::serve()
{
    pollfd waiting{listener, POLLIN, 0};
    // If no client comes within the wait, received stays empty.
    if (poll(&waiting, 1, kAcceptWaitMilliseconds) <= 0)
        return;
    const int connection = accept(listener, nullptr, nullptr);
    if (connection < 0)
        return;
    std::string request = readRequest(connection);
    std::size_t sent = 0;
    while (sent < response.size()) {
        // MSG_NOSIGNAL turns a client that has already closed into a send error instead of a
        // SIGPIPE for the whole test process.
        const ssize_t count = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            break;
        sent += static_cast<std::size_t>(count);
    }
    // Shutting down the write side first lets the client read the end of the response.
    shutdown(connection, SHUT_WR);
    close(connection);
    std::lock_guard lock(mutex);
    received = std::move(request);
}

RawResponseServer::RawResponseServer(std::string responseBytes)
    : state_(std::make_shared<State>())
{
    state_->response = std::move(responseBytes);
    // sin_port is left at 0, so the system picks a free port, which getsockname then reads back.
    state_->listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (state_->listener < 0 || bind(state_->listener, reinterpret_cast<sockaddr*>(&address), length) != 0
        || listen(state_->listener, 1) != 0
        || getsockname(state_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("RawResponseServer: cannot listen");
    state_->port = ntohs(address.sin_port);
    state_->thread = std::thread([state = state_.get()] { state->serve(); });
}

RawResponseServer::~RawResponseServer()
{
    // This is there to end a serve() still waiting in poll, so the join below does not wait out
    // the 20 seconds.
    shutdown(state_->listener, SHUT_RDWR);
    state_->thread.join();
    close(state_->listener);
}

std::string RawResponseServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

std::string RawResponseServer::receivedRequest() const
{
    std::lock_guard lock(state_->mutex);
    return state_->received;
}
