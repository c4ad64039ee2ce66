/*
 * Holds the status, headers and URL of an HTTP response, and looks up headers by name without
 * regard to case.
 */
#include "Net/HTTPURLResponse.h"

#include <algorithm>
#include <strings.h>

namespace kit {

HTTPURLResponse::HTTPURLResponse(int statusCode, Headers headers, std::string url)
    : statusCode_(statusCode)
    , headers_(std::move(headers))
    , url_(std::move(url))
{
}

std::string HTTPURLResponse::valueForHTTPHeaderField(const std::string& field) const
{
    // The first matching header wins among duplicates; a missing field gives an empty string, the
    // same as an empty value.
    auto found = std::find_if(headers_.begin(), headers_.end(), [&](const auto& header) {
        return strcasecmp(header.first.c_str(), field.c_str()) == 0;
    });
    return found == headers_.end() ? std::string() : found->second;
}

}
