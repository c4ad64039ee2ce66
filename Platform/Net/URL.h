#pragma once

#include <optional>
#include <string>
#include <string_view>

// An absolute URL taken apart into its components. parse() accepts only
// well-formed absolute URLs (scheme and host); it gives nothing for anything
// else, so code holding a URL never has to ask whether it is valid. Scheme and
// host come back in lower case.
namespace kit {

class URL {
public:
    static std::optional<URL> parse(std::string_view text);

    const std::string& absoluteString() const { return absoluteString_; }
    const std::string& scheme() const { return scheme_; }
    // The host name or address, without the brackets of an IPv6 literal.
    const std::string& host() const { return host_; }
    // The port written in the URL, if any.
    std::optional<int> port() const { return port_; }
    const std::string& path() const { return path_; }
    const std::string& query() const { return query_; }

    // True for the schemes the network layer speaks: http and https.
    bool isHTTP() const;

private:
    URL() = default;

    std::string absoluteString_;
    std::string scheme_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::string query_;
};

}
