/*
 * Stores a request's fields and keeps its header fields as an ordered list of name and value
 * pairs.
 */
#include "Net/URLRequest.h"

#include <algorithm>
#include <strings.h>

namespace kit {

namespace {

bool sameField(const std::string& a, const std::string& b)
{
    // strcasecmp ignores the case of ASCII letters, so Content-Type matches content-type.
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

}

URLRequest::URLRequest(std::string url, double timeoutIntervalSeconds)
    : url_(std::move(url))
    , timeoutInterval_(timeoutIntervalSeconds)
{
}

void URLRequest::setValueForHTTPHeaderField(const std::string& value, const std::string& field)
{
    // Removing every match first leaves at most one entry per name. The new entry goes to the end
    // and keeps the caller's spelling.
    std::erase_if(headers_, [&](const auto& header) { return sameField(header.first, field); });
    if (!value.empty())
        headers_.emplace_back(field, value);
}

std::string URLRequest::valueForHTTPHeaderField(const std::string& field) const
{
    auto found = std::find_if(headers_.begin(), headers_.end(),
                              [&](const auto& header) { return sameField(header.first, field); });
    return found == headers_.end() ? std::string() : found->second;
}

}
