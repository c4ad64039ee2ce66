#pragma once

#include "Foundation/Value.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What to load: the URL, the method, the header fields, the body bytes, a
// time-out interval and the most bytes the response body may have (a larger
// one fails the load with URLError::DataLengthExceedsMaximum as soon as it
// passes them). The interval is an idle interval, as on the platform: the
// load fails when nothing has moved for that long (connecting included), not
// when the whole transfer takes longer. Header field names compare without
// regard to case; setting a field again replaces it.
namespace kit {

class URLRequest {
public:
    static constexpr double kDefaultTimeoutSeconds = 60.0;
    static constexpr std::size_t kDefaultMaxResponseBytes = 64 * 1024 * 1024;

    explicit URLRequest(std::string url, double timeoutIntervalSeconds = kDefaultTimeoutSeconds);

    const std::string& url() const { return url_; }
    void setURL(std::string url) { url_ = std::move(url); }

    const std::string& httpMethod() const { return httpMethod_; }
    void setHTTPMethod(std::string method) { httpMethod_ = std::move(method); }

    const Bytes& httpBody() const { return httpBody_; }
    void setHTTPBody(Bytes body) { httpBody_ = std::move(body); }

    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }

    std::size_t maxResponseBytes() const { return maxResponseBytes_; }
    void setMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }

    // Sets (or, with an empty value, removes) a header field.
    void setValueForHTTPHeaderField(const std::string& value, const std::string& field);
    std::string valueForHTTPHeaderField(const std::string& field) const;
    const std::vector<std::pair<std::string, std::string>>& allHTTPHeaderFields() const { return headers_; }

private:
    std::string url_;
    std::string httpMethod_ = "GET";
    Bytes httpBody_;
    double timeoutInterval_;
    std::size_t maxResponseBytes_ = kDefaultMaxResponseBytes;
    std::vector<std::pair<std::string, std::string>> headers_;
};

}
