#pragma once

#include <memory>
#include <string>

// A one-connection HTTP server on 127.0.0.1 for the cases cpp-httplib cannot
// script: it accepts one connection, reads one request (head and the body its
// Content-Length announces), writes the given bytes verbatim (for example an
// informational 103 response before the final one) and closes.
class RawResponseServer {
public:
    explicit RawResponseServer(std::string responseBytes);
    ~RawResponseServer();
    RawResponseServer(const RawResponseServer&) = delete;
    RawResponseServer& operator=(const RawResponseServer&) = delete;

    std::string url(const std::string& path = "/") const;
    // The request as received, once the answer has been written.
    std::string receivedRequest() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};
