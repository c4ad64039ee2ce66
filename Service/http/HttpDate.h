#pragma once

// Times in the form HTTP headers carry them ("Sun, 06 Nov 1994 08:49:37 GMT"),
// for Last-Modified and If-Modified-Since. Only that form (RFC 9110's
// preferred one) is read; a date in another form reads as nothing, and a
// conditional request with it is answered in full.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

class HttpDate {
public:
    // Seconds since 1970 (UTC).
    static std::string format(std::int64_t seconds);
    static std::optional<std::int64_t> parse(std::string_view text);
};

}
