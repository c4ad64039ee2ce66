#pragma once

// A client connection to the service on loopback that sends exactly the
// bytes it is given, when it is given them: the tests play slow, stalled and
// malformed clients with it. Every wait is bounded by kSafetyTimeout, so a
// service that never answers fails a test instead of hanging it.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service_test {

class RawClient {
public:
    static constexpr std::chrono::seconds kSafetyTimeout { 15 };

    // The loopback address a client other than the usual one comes from.
    static constexpr const char* kOtherLoopbackAddress = "127.0.0.2";

    // Connects from `sourceAddress` (a loopback address; the system's choice
    // when empty). Throws std::runtime_error when the service cannot be reached.
    explicit RawClient(int port, const std::string& sourceAddress = {});
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // False once the service has closed or reset the connection.
    bool send(std::string_view bytes);
    // Sends the bytes a small piece at a time at `bytesPerSecond`, as a
    // phone on a slow link does. False when it stopped before the end: the
    // service answered (the answer is left to be received) or closed.
    bool sendAtRate(std::string_view bytes, std::size_t bytesPerSecond);
    // Everything the service sends until it closes the connection.
    std::string receiveAll();
    // The bytes of one whole reply (headers and the Content-Length body).
    std::string receiveReply();
    // Everything the service sends until it closes the connection, or
    // nothing when it is still open after `wait`.
    std::optional<std::string> bytesUntilClosed(std::chrono::milliseconds wait);

    // The positions in `clients` (some may be missing) of those the service
    // has sent bytes to, or closed, waiting at most `wait` for one; empty
    // when none.
    static std::vector<std::size_t> readableAmong(
        const std::vector<std::unique_ptr<RawClient>>& clients, std::chrono::milliseconds wait);

private:
    int m_descriptor;
    std::string m_pending;
};

}
