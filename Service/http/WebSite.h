#pragma once

// What the service serves over plain GET besides its web-service endpoint:
//
//   /demo/<path>              the demo pictures shipped with the seed (PNG, JPEG)
//   /uploads/<name>.png|.jpg  a picture a client uploaded, by a name that
//                             cannot be guessed (see UploadNames) and its
//                             format: to anyone while the picture is public,
//                             at its owner's name always
//   /<name>.html              the service's own web pages (the featured
//                             advertisement page, later the guide and rating pages)
//   /index.php?d=admin&c=page&m=detail&id=<n>
//                             the operator's page number n (the invitation guide
//                             is 6), kept as page-<n>.html with the pages above
//   /appstore                 the rating page that the settings screen opens,
//                             the page appstore.html
//   /track/jump/<task>        the tracking addresses of the demo's tasks; a hit
//   /track/verify/<task>      (GET or POST, as the client posts to them) is
//                             recorded and answered with a short page
//   /store/lookup?id=<item>   the store's catalogue for the desktop's store
//                             sheet: the task application with that store id,
//                             as {"resultCount":n,"results":[{"trackId",
//                             "trackName","artworkUrl100","urlSchemes"}]}
//
// Files come from their folders through StaticFolder (no path outside the
// folder is ever read) and carry validators, so a conditional request gets
// 304 (see WebResponse). Anything else, a file of another type included, is
// not the site's: respond() gives nothing and the server answers 404.
//
// Safe to use from the server's worker threads.

#include "ServiceContext.h"
#include "http/Connection.h"
#include "http/RequestTarget.h"
#include "http/StaticFolder.h"
#include "store/ImageFormat.h"
#include "store/UploadNames.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

class WebSite {
public:
    static constexpr std::string_view kPicturePrefix = "/demo/";
    static constexpr std::string_view kUploadPrefix = "/uploads/";
    static constexpr std::string_view kTrackingPrefix = "/track/";
    static constexpr std::string_view kStoreLookupPath = "/store/lookup";
    static constexpr std::string_view kEndpointPath = "/index.php";
    static constexpr std::string_view kAdminSection = "admin";
    static constexpr std::string_view kRatingPath = "/appstore";
    static constexpr std::string_view kRatingPage = "appstore.html";

    explicit WebSite(const ServiceContext& context);

    // The target's path is read as it came, not yet decoded.
    std::optional<HttpResponse> respond(const HttpRequest& request, const RequestTarget& target) const;

    // Whether the target asks for an operator's page ("d=admin" at the
    // web-service endpoint), which the site answers and not the web service.
    static bool isAdminPage(const RequestTarget& target);

    // The address, relative to the service, at which an uploaded picture is
    // served to `reader`.
    static std::string uploadAddress(
        SQLite::Database& connection, std::int64_t imageId, ImageFormat format, UploadReader reader);

private:
    std::optional<HttpResponse> picture(const HttpRequest& request, std::string_view path) const;
    std::optional<HttpResponse> upload(const HttpRequest& request, std::string_view name) const;
    std::optional<HttpResponse> page(const HttpRequest& request, std::string_view name) const;
    std::optional<HttpResponse> adminPage(const HttpRequest& request, const RequestTarget& target) const;
    std::optional<HttpResponse> trackingHit(const HttpRequest& request, std::string_view path) const;
    HttpResponse storeLookup(const HttpRequest& request, const RequestTarget& target) const;

    const ServiceContext& m_context;
    StaticFolder m_pictures;
    StaticFolder m_pages;
};

}
