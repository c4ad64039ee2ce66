#pragma once

#include <string>
#include <utility>
#include <vector>

// The head of one final HTTP response (never an informational 1xx one): the
// status code, the header fields in the order received, and the URL that
// answered (after a redirect, the redirect's target).
namespace kit {

class HTTPURLResponse {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    HTTPURLResponse(int statusCode, Headers headers, std::string url);

    int statusCode() const { return statusCode_; }
    const Headers& allHeaderFields() const { return headers_; }
    // The value of a header field (names compare without regard to case), or "".
    std::string valueForHTTPHeaderField(const std::string& field) const;
    const std::string& url() const { return url_; }

private:
    int statusCode_;
    Headers headers_;
    std::string url_;
};

}
