/*
 * Parses a URL string with libcurl's URL API into its scheme, host, port, path and query, keeping
 * the input unchanged as the absolute string. Input with whitespace, or without a scheme and a
 * non-empty host, is rejected.
 */
#include "Net/URL.h"

#include "Net/CurlLibrary.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace kit {

namespace {

// Frees the CURLU handle on every return path of parse.
struct URLHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using URLHandle = std::unique_ptr<CURLU, URLHandleDeleter>;

// Returns a copy of one part and frees libcurl's string; gives nothing when the part is absent or
// cannot be read.
std::optional<std::string> part(CURLU* handle, CURLUPart which)
{
    char* text = nullptr;
    if (curl_url_get(handle, which, &text, 0) != CURLUE_OK || !text)
        return std::nullopt;
    std::string result(text);
    curl_free(text);
    return result;
}

std::string lowercased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}

std::optional<URL> URL::parse(std::string_view text)
{
    CurlLibrary::ensureInitialised();
    URLHandle handle(curl_url());
    if (!handle)
        return std::nullopt;
    const std::string input(text);
    if (input.find_first_of(" \t\r\n") != std::string::npos)
        return std::nullopt;
    // CURLU_NON_SUPPORT_SCHEME lets schemes libcurl cannot fetch parse too; isHTTP() tells those
    // apart.
    if (curl_url_set(handle.get(), CURLUPART_URL, input.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;

    auto scheme = part(handle.get(), CURLUPART_SCHEME);
    auto host = part(handle.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty())
        return std::nullopt;

    URL url;
    url.absoluteString_ = input;
    url.scheme_ = lowercased(*scheme);
    url.host_ = lowercased(*host);
    // An IPv6 host comes back in brackets, so "[::1]" becomes "::1"; the size check leaves "[]" as
    // it is.
    if (url.host_.size() > 2 && url.host_.front() == '[' && url.host_.back() == ']')
        url.host_ = url.host_.substr(1, url.host_.size() - 2);
    if (auto port = part(handle.get(), CURLUPART_PORT))
        url.port_ = std::stoi(*port);
    // A missing path becomes "/" and a missing query becomes "".
    url.path_ = part(handle.get(), CURLUPART_PATH).value_or("/");
    url.query_ = part(handle.get(), CURLUPART_QUERY).value_or("");
    return url;
}

bool URL::isHTTP() const
{
    return scheme_ == "http" || scheme_ == "https";
}

}
