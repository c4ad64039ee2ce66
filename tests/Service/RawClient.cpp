/*
 * Implements the loopback client: the constructor connects, optionally from a given source
 * address, and gives both directions a kSafetyTimeout so blocking calls return. Bytes read beyond
 * one reply stay in m_pending; receiveReply takes whole replies off its front, and
 * bytesUntilClosed starts from what is left and puts everything back if the connection stays open.
 * sendAtRate paces its writes from one start time and stops once the service answers or closes.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace service_test {

namespace {

constexpr std::size_t kReceiveChunkBytes = 16384;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kContentLength = "\r\nContent-Length: ";

void setSafetyTimeout(int descriptor, int option)
{
    timeval timeout {};
    // Only whole seconds are set, tv_usec staying zero; a failing setsockopt is ignored.
    timeout.tv_sec = RawClient::kSafetyTimeout.count();
    ::setsockopt(descriptor, SOL_SOCKET, option, &timeout, sizeof timeout);
}

// The length of the first whole reply in `bytes`, or nothing while it is incomplete.
std::optional<std::size_t> wholeReplyLength(const std::string& bytes)
{
    auto headerEnd = bytes.find(kHeaderEnd);
    if (headerEnd == std::string::npos)
        return std::nullopt;
    std::size_t bodyLength = 0;
    auto field = bytes.find(kContentLength);
    if (field != std::string::npos && field < headerEnd)
        bodyLength = std::stoul(bytes.substr(field + kContentLength.size()));
    auto length = headerEnd + kHeaderEnd.size() + bodyLength;
    if (bytes.size() < length)
        return std::nullopt;
    return length;
}

// The port is left to the connect, which picks one free for the service's
// address and port: the ports a test's many connections from one address
// leave waiting out their close are then no obstacle to the next test's.
bool boundTo(int descriptor, const std::string& sourceAddress)
{
    if (sourceAddress.empty())
        return true;
    sockaddr_in source {};
    source.sin_family = AF_INET;
    const int portAtConnect = 1;
    return ::inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr) == 1
        && ::setsockopt(descriptor, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &portAtConnect, sizeof portAtConnect) == 0
        && ::bind(descriptor, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0;
}

}

RawClient::RawClient(int port, const std::string& sourceAddress)
    : m_descriptor(::socket(AF_INET, SOCK_STREAM, 0))
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The destructor doesn't run when the constructor throws, so a descriptor opened before a
    // failed bind or connect is closed here.
    if (m_descriptor < 0 || !boundTo(m_descriptor, sourceAddress) || ::connect(m_descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        throw std::runtime_error("cannot connect to the service");
    }
    setSafetyTimeout(m_descriptor, SO_RCVTIMEO);
    setSafetyTimeout(m_descriptor, SO_SNDTIMEO);
}

RawClient::~RawClient()
{
    ::close(m_descriptor);
}

bool RawClient::send(std::string_view bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE,
        // which would end the test process.
        auto count = ::send(m_descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

bool RawClient::sendAtRate(std::string_view bytes, std::size_t bytesPerSecond)
{
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t kPiecesPerSecond = 20;
    constexpr std::chrono::microseconds::rep kMicrosecondsPerSecond = 1'000'000;
    // At 1000 bytes per second pieces are 50 bytes, and the piece starting at byte 150 waits until
    // 150 ms after the start; under 20 bytes per second pieces are single bytes.
    const auto pieceBytes = std::max<std::size_t>(1, bytesPerSecond / kPiecesPerSecond);
    const auto started = Clock::now();
    for (std::size_t sent = 0; sent < bytes.size(); sent += pieceBytes) {
        // Each piece leaves when the rate allows it, whenever the one
        // before left, so a sender held up a moment catches up.
        std::this_thread::sleep_until(started
            + std::chrono::microseconds(static_cast<std::chrono::microseconds::rep>(sent) * kMicrosecondsPerSecond
                / static_cast<std::chrono::microseconds::rep>(bytesPerSecond)));
        pollfd answered { m_descriptor, POLLIN, 0 };
        // A zero-timeout poll before each piece stops sending once the service has sent or closed,
        // leaving that for a later receive.
        if (::poll(&answered, 1, 0) > 0 || !send(bytes.substr(sent, pieceBytes)))
            return false;
    }
    return true;
}

std::string RawClient::receiveAll()
{
    auto bytes = bytesUntilClosed(kSafetyTimeout);
    return bytes ? *bytes : std::string();
}

std::string RawClient::receiveReply()
{
    std::array<char, kReceiveChunkBytes> buffer {};
    while (!wholeReplyLength(m_pending)) {
        auto count = ::recv(m_descriptor, buffer.data(), buffer.size(), 0);
        if (count <= 0)
            break;
        m_pending.append(buffer.data(), static_cast<std::size_t>(count));
    }
    // With no whole reply after a close or timeout, all pending bytes are returned; any bytes past
    // one reply stay for the next call.
    auto length = wholeReplyLength(m_pending).value_or(m_pending.size());
    auto reply = m_pending.substr(0, length);
    m_pending.erase(0, length);
    return reply;
}

std::optional<std::string> RawClient::bytesUntilClosed(std::chrono::milliseconds wait)
{
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + wait;
    std::string bytes = std::move(m_pending);
    // clear() because a moved-from string's content is unspecified.
    m_pending.clear();
    std::array<char, kReceiveChunkBytes> buffer {};
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd readable { m_descriptor, POLLIN, 0 };
        // The time left is recomputed each pass, so many small reads still finish by the one
        // deadline; on timeout the bytes go back to m_pending.
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            m_pending = std::move(bytes);
            return std::nullopt;
        }
        auto count = ::recv(m_descriptor, buffer.data(), buffer.size(), 0);
        // Zero means the peer closed; an error also ends the read with what came so far.
        if (count <= 0)
            return bytes;
        bytes.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

std::vector<std::size_t> RawClient::readableAmong(
    const std::vector<std::unique_ptr<RawClient>>& clients, std::chrono::milliseconds wait)
{
    std::vector<pollfd> watched;
    // poll() passes over the negative descriptor of a missing client.
    for (const auto& client : clients)
        watched.push_back({ client ? client->m_descriptor : -1, POLLIN, 0 });
    std::vector<std::size_t> readable;
    if (::poll(watched.data(), watched.size(), static_cast<int>(wait.count())) <= 0)
        return readable;
    for (std::size_t index = 0; index < watched.size(); ++index) {
        // revents also flags hangups and errors, so a closed client is listed too.
        if (watched[index].revents != 0)
            readable.push_back(index);
    }
    return readable;
}

}
