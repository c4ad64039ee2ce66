#pragma once

// What the service serves over plain GET besides its web-service endpoint,
// from its folders:
//
//   /demo/<path>              the demo pictures shipped with the seed (PNG, JPEG)
//   /<name>.html              the service's own web pages (the featured
//                             advertisement page, later the guide and rating pages)
//   /index.php?d=admin&c=page&m=detail&id=<n>
//                             the operator's page number n (the invitation guide
//                             is 6), kept as page-<n>.html with the pages above
//   /appstore                 the rating page that the settings screen opens,
//                             the page appstore.html
//
// and whatever the part given from outside answers first (the addresses
// answered from the database: uploaded pictures, tracking, the store's
// lookup; see StoredResources).
//
// Files come from their folders through StaticFolder (no path outside the
// folder is ever read) and carry validators, so a conditional request gets
// 304 (see WebResponse). Anything else, a file of another type included, is
// not the site's: respond() gives nothing and the server answers 404.
//
// Safe to use from the server's worker threads.

#include "http/Connection.h"
#include "http/RequestTarget.h"
#include "http/StaticFolder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace service {

// Answers the addresses it knows, told the client's address; nothing for the others.
using SitePart = std::function<std::optional<HttpResponse>(const HttpRequest&, const RequestTarget&, const std::string&)>;

class WebSite {
public:
    static constexpr std::string_view kPicturePrefix = "/demo/";
    static constexpr std::string_view kEndpointPath = "/index.php";
    static constexpr std::string_view kAdminSection = "admin";
    static constexpr std::string_view kRatingPath = "/appstore";
    static constexpr std::string_view kRatingPage = "appstore.html";

    static constexpr const char* kHtmlType = "text/html; charset=utf-8";

    WebSite(const std::filesystem::path& pictureDirectory, const std::filesystem::path& pageDirectory,
        SitePart outside = {});

    // The target's path is read as it came, not yet decoded.
    std::optional<HttpResponse> respond(
        const HttpRequest& request, const RequestTarget& target, const std::string& clientAddress) const;

    // Whether the target asks for an operator's page ("d=admin" at the
    // web-service endpoint), which the site answers and not the web service.
    static bool isAdminPage(const RequestTarget& target);
    // Whether the request only reads (GET or HEAD).
    static bool isRead(const HttpRequest& request);
    // A number above 0 written in decimal, and nothing else.
    static std::optional<std::int64_t> positiveNumber(std::string_view text);

private:
    std::optional<HttpResponse> picture(const HttpRequest& request, std::string_view path) const;
    std::optional<HttpResponse> page(const HttpRequest& request, std::string_view name) const;
    std::optional<HttpResponse> adminPage(const HttpRequest& request, const RequestTarget& target) const;

    StaticFolder m_pictures;
    StaticFolder m_pages;
    SitePart m_outside;
};

}
