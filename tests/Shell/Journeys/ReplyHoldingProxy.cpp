/*
 * Runs the proxy on its own threads: an acceptor thread takes each loopback connection and pairs
 * it with a new connection to the service, and two pump threads per pair copy bytes, one each way.
 * The connection list, the thread list, the one armed hold and the stopping flag all sit under one
 * mutex, and one condition variable wakes every waiter on any change. A hold moves from arm(), to
 * the upstream pump spotting its method, to the downstream pump gathering and parking the reply,
 * to release(), to the pump stamping the hand-on time. Destruction sets stopping, shuts every
 * socket so blocked calls return, joins the threads and only then closes descriptors.
 */
#include "Journeys/ReplyHoldingProxy.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each recv reads at most this much, so a longer reply comes over several loops and is joined in
// the hold.
constexpr std::size_t kChunkBytes = 16 * 1024;
constexpr const char* kHeadersEnd = "\r\n\r\n";
// Matched against headers lowered first, so any letter case of the header name is found.
constexpr const char* kContentLength = "content-length:";

// Port 0 asks the kernel for a free port, which the constructor reads back.
sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool sendAll(int socket, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error rather than raise
        // SIGPIPE, so the loop ends with false.
        const ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // Zero or an error counts as failure; a partial write loops to send the rest.
        if (count <= 0)
            return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Whether `bytes` hold a whole reply: its headers and the body their
// Content-Length announces.
bool isWholeReply(const std::string& bytes)
{
    const auto headersEnd = bytes.find(kHeadersEnd);
    if (headersEnd == std::string::npos)
        return false;
    const std::string headers = lowered(bytes.substr(0, headersEnd));
    const auto length = headers.find(kContentLength);
    // A reply without Content-Length counts as whole as soon as its headers end.
    if (length == std::string::npos)
        return true;
    // strtoull skips the space after the colon and stops at the first non-digit; e.g. headers
    // ending at offset 40 with "content-length: 5" need at least 40 + 4 + 5 = 49 bytes.
    const auto bodyBytes = std::strtoull(headers.c_str() + length + std::char_traits<char>::length(kContentLength),
                                         nullptr, 10);
    return bytes.size() >= headersEnd + std::char_traits<char>::length(kHeadersEnd) + bodyBytes;
}

}

// Sockets are only shut down here, not closed, so the other pump blocked in recv returns while its
// descriptor stays valid.
struct ReplyHoldingProxy::Connection {
    int client = -1;
    int service = -1;

    void shutDown() const
    {
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(service, SHUT_RDWR);
    }
};

// whole is set by the downstream pump, released by release(), and handedOn by the pump once its
// write is done.
struct ReplyHoldingProxy::Hold {
    std::string method;
    // The connection whose next reply is held, once its request was seen.
    std::shared_ptr<Connection> on;
    std::string bytes;
    bool whole = false;
    bool released = false;
    std::optional<SteadyClock::time_point> handedOn;
};

ReplyHoldingProxy::ReplyHoldingProxy(int servicePort) : servicePort_(servicePort)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    // Any failed step leaves listener_ at -1, so isListening() is false and no acceptor thread
    // starts.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, SOMAXCONN) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (listener >= 0)
            ::close(listener);
        return;
    }
    listener_ = listener;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept(); });
}

ReplyHoldingProxy::~ReplyHoldingProxy()
{
    // closeAll comes first so accept4 and recv return and parked waits wake; otherwise the joins
    // below would block.
    closeAll();
    if (acceptor_.joinable())
        acceptor_.join();
    // The threads are taken out under the lock but joined without it, since finishing pumps still
    // need the mutex.
    std::vector<std::thread> pumps;
    {
        const std::lock_guard lock(mutex_);
        pumps.swap(pumps_);
    }
    for (auto& pump : pumps)
        pump.join();
    // Descriptors close only after every pump has joined, so no thread still uses one.
    for (const auto& connection : connections_) {
        ::close(connection->client);
        ::close(connection->service);
    }
    if (listener_ >= 0)
        ::close(listener_);
}

std::string ReplyHoldingProxy::serviceURL() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/index.php";
}

void ReplyHoldingProxy::arm(const std::string& method)
{
    const std::lock_guard lock(mutex_);
    // Arming replaces any earlier hold; a pump that copied the old pointer keeps that Hold alive.
    hold_ = std::make_shared<Hold>();
    hold_->method = method;
}

bool ReplyHoldingProxy::awaitHeldReply(double timeoutSeconds)
{
    std::unique_lock lock(mutex_);
    // False on timeout and also when the proxy is stopping.
    return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                             [this] { return stopping_ || (hold_ && hold_->whole); }) &&
           !stopping_;
}

std::optional<ReplyHoldingProxy::SteadyClock::time_point> ReplyHoldingProxy::release()
{
    std::unique_lock lock(mutex_);
    const auto hold = hold_;
    if (!hold || !hold->whole)
        return std::nullopt;
    // Marking released wakes the parked pump; the wait below lasts until its write has finished.
    hold->released = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return stopping_ || hold->handedOn.has_value(); });
    // Cleared so later requests of the same method pass unheld.
    hold_.reset();
    return hold->handedOn;
}

void ReplyHoldingProxy::accept()
{
    while (true) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // serve runs on the acceptor thread, so connecting to the service happens before the next
        // accept.
        serve(client);
    }
}

void ReplyHoldingProxy::serve(int client)
{
    auto connection = std::make_shared<Connection>();
    connection->client = client;
    connection->service = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(servicePort_);
    // A failed service connection shuts the pair down; its pumps still start, and their recv
    // returns at once.
    if (connection->service < 0 ||
        ::connect(connection->service, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        connection->shutDown();
    const std::lock_guard lock(mutex_);
    connections_.push_back(connection);
    // Checked under the same lock as closeAll's loop, so a late connection is shut either there or
    // here.
    if (stopping_) {
        connection->shutDown();
        return;
    }
    pumps_.emplace_back([this, connection] { pump(connection, Direction::ToTheService); });
    pumps_.emplace_back([this, connection] { pump(connection, Direction::ToTheApplication); });
}

void ReplyHoldingProxy::pump(const std::shared_ptr<Connection>& connection, Direction direction)
{
    const bool upstream = direction == Direction::ToTheService;
    const int from = upstream ? connection->client : connection->service;
    const int to = upstream ? connection->service : connection->client;
    std::string chunk(kChunkBytes, '\0');
    while (true) {
        const ssize_t count = ::recv(from, chunk.data(), chunk.size(), 0);
        if (count <= 0)
            break;
        std::string bytes = chunk.substr(0, static_cast<std::size_t>(count));
        std::unique_lock lock(mutex_);
        const auto hold = hold_;
        // Only a chunk holding "&m=<method>&" matches, e.g. arm("PayOrder") needs "&m=PayOrder&";
        // once `on` is set, later matches are ignored.
        if (upstream && hold && !hold->on && bytes.find("&m=" + hold->method + "&") != std::string::npos)
            hold->on = connection;
        // Only the downstream pump of the matched connection holds, and only until release.
        const bool held = !upstream && hold && hold->on == connection && !hold->released;
        if (held) {
            hold->bytes += bytes;
            hold->whole = isWholeReply(hold->bytes);
            changed_.notify_all();
            if (!hold->whole)
                continue;
            // Waiting gives up the mutex, so release() and other pumps can run.
            changed_.wait(lock, [&] { return stopping_ || hold->released; });
            bytes = hold->bytes;
        }
        // Unlocked before sending so a slow write does not stall the other pumps.
        lock.unlock();
        const bool sent = sendAll(to, bytes);
        if (held) {
            lock.lock();
            // Stamped even when the write failed, so release() stops waiting.
            hold->handedOn = SteadyClock::now();
            changed_.notify_all();
        }
        if (!sent)
            break;
    }
    // When one direction ends, both are shut so the pair's other pump also returns.
    connection->shutDown();
}

void ReplyHoldingProxy::closeAll()
{
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
    if (listener_ >= 0)
        ::shutdown(listener_, SHUT_RDWR);
    for (const auto& connection : connections_)
        connection->shutDown();
}
